#include "demo/about_box.h"

#include <cstdint>

#include "tesseral/gfx/bevels.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/text_box.h"
#include "tesseral/widgets/typed.h"

namespace tesseral::demo {

namespace {

// The help panel and its sunken frame of controls.
constexpr Rect kPanel{298, 50, 610, 330};
constexpr std::int16_t kPanelColour = 8;
constexpr Rect kFrame{300, 127, 608, 328};
constexpr std::int16_t kLineX = 305;
constexpr int kLineStep = 12;

constexpr std::int16_t kIntroColour = 12;
constexpr int kIntroTop = 55;
constexpr std::array<std::string_view, 6> kIntroduction = {
    "The Textbox is a very simple object.",  //
    "You define its parameters in Btns(0)",  //
    "and pass a text string to TextBox().",  //
    "It will parse for text wrapping and",   //
    "also supply controls for viewing.",     //
    "These controls are:",
};

// Pairs of lines: what to do, then how, indented by three blanks.
constexpr std::int16_t kControlsColour = 13;
constexpr int kControlsTop = 133;
constexpr std::array<std::string_view, 16> kControls = {
    "Close Box and exit:",
    "   Click the X or press Escape",
    "Scroll Up one line:",
    "   Left click UP or cursor up",
    "Scroll Down one line:",
    "   Left click DOWN or cursor down",
    "Page Up:",
    "   Left click bar or Page Up",
    "Page Down:",
    "   Left click bar or Page Down",
    "Go to Top of text:",
    "   Right click UP or Home",
    "Go to Bottom of text:",
    "   Right click DOWN or End",
    "Go to any part of text:",
    "   Right click bar",
};

// The text box: light cyan on blue, 32 characters a row and 11 rows.
constexpr Rect kBox{5, 100, 280, 252};
constexpr std::int16_t kBoxText = 11;
constexpr std::int16_t kBoxBack = 1;
constexpr std::string_view kBoxTitle = "About TESSERAL";

// The blanks around the dividers are part of the layout: at 32 characters a row the break
// before a divider falls on the blank just before it, and the break after it consumes one
// of the five blanks that follow, leaving the next paragraph's indent of four.
constexpr std::array<std::string_view, kAboutPieces> kPieces = {
    "    TESSERAL 0.1 is a toolkit for user ",
    "interfaces driven by the mouse on a 640 ",
    "by 480 screen of 16 colours. It was written ",
    "in C++20 with its own font, its own cursor and ",
    "the standard library only, and its authors gave it away ",
    "with this demo as a free resource on 22 December 2026. ",
    "      =-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=     ",
    "TESSERAL is provided as it is, without ",
    "guarantees or warranties of any kind and ",
    "without any claim that it is of use or fit ",
    "for any purpose. All the responsibility for its use is ",
    "yours. The library and its source code may be passed on ",
    "freely as they are, together with this example program ",
    "and with this disclaimer unchanged. =-=-=-=-=-=-=-",
    "=-=-=-=-=-=-=-=-=     No fee of any kind ",
    "may be asked for copying the library and its ",
    "source code, or for passing them on to other people, on ",
    "any medium or by any means. Whoever cannot supply them ",
    "without charging for the service should not supply them ",
    "at all, but should point the way to a free copy instead. ",
};

std::int16_t RowTop(int first, int row) {
  return static_cast<std::int16_t>(first + kLineStep * row);
}

void PaintHelpPanel() {
  const CursorHidden hidden;
  FillRect(kPanel.x1, kPanel.y1, kPanel.x2, kPanel.y2, kPanelColour);
  SetBoxColors("green");
  RaisedBox(kPanel);
  for (std::size_t r = 0; r < kIntroduction.size(); ++r) {
    DrawTextOpaque(kIntroduction[r], kLineX, RowTop(kIntroTop, static_cast<int>(r)), kIntroColour,
                   kPanelColour);
  }
  SetBoxColors("blue");
  SunkenBox(kFrame);
  for (std::size_t r = 0; r < kControls.size(); ++r) {
    DrawTextOpaque(kControls[r], kLineX, RowTop(kControlsTop, static_cast<int>(r)), kControlsColour,
                   kPanelColour);
  }
}

}  // namespace

const std::array<std::string_view, kAboutPieces>& AboutPieces() {
  return kPieces;
}

std::string AboutText() {
  std::string text;
  for (std::string_view piece : kPieces) text += piece;
  return text;
}

void AboutBox() {
  const WidgetState& w = Widgets();
  PaintHelpPanel();
  SetBoxColors(w.SchemeName);  // the text box is bevelled in the user's scheme
  const std::string text = AboutText();
  SetBtn(0, kBox.x1, kBox.y1, kBox.x2, kBox.y2, kBoxText, kBoxBack, kBoxTitle);
  TextBox(text);
  const CursorHidden hidden;
  FillRect(kPanel.x1, kPanel.y1, kPanel.x2, kPanel.y2, w.BackColor);
}

}  // namespace tesseral::demo

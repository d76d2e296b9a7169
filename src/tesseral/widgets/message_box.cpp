#include "tesseral/widgets/message_box.h"

#include <algorithm>

#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/bevels.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/screen_rect.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/key_codes.h"

namespace tesseral {

namespace {

constexpr std::int16_t kFirst = 140;
constexpr std::int16_t kSecond = 141;

using namespace keys;

constexpr std::int16_t kMessageY = 220;

// A string's length as a 16-bit count.
int Length(std::string_view s) {
  return static_cast<int>(std::min<std::size_t>(s.size(), 32767));
}

bool ChoosesFocus(std::int16_t key) {
  return key == kEnter || key == kSpace;
}

// Saves the box area and draws the box and the message, centred for 8-pixel glyphs. The
// cursor is hidden first and left hidden.
SavedRect OpenBox(std::int16_t fore, std::int16_t back, std::string_view message) {
  HideCursor();
  SavedRect saved = SaveRect(kMessageBoxX1, kMessageBoxY1, kMessageBoxX2, kMessageBoxY2);
  FillRect(kMessageBoxX1, kMessageBoxY1, kMessageBoxX2, kMessageBoxY2, back);
  SunkenBox(kMessageBoxX1, kMessageBoxY1, kMessageBoxX2, kMessageBoxY2);
  DrawTextOpaque(message, Wrap16(320 - 4 * Length(message)), kMessageY, fore, back);
  return saved;
}

void CloseBox(const SavedRect& saved) {
  const CursorHidden hidden;
  RestoreRect(saved);
}

void AddButton(std::int16_t i, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               std::int16_t fore, std::int16_t back, std::string_view label) {
  SetBtn(i, x1, y1, x2, y2, fore, back, label);
  RegisterBtn(i, "text");
}

// The outline 4 pixels inside the button's rectangle; drawn in the face colour it erases.
void DrawFocus(std::int16_t i, std::int16_t colour) {
  const BtnRec& b = Widgets().Btns[i];
  const CursorHidden hidden;
  DrawRect(Wrap16(b.x1 + 4), Wrap16(b.y1 + 4), Wrap16(b.x2 - 4), Wrap16(b.y2 - 4), colour);
}

}  // namespace

void MsgBox(std::int16_t fore, std::int16_t back, std::string_view message,
            std::string_view label) {
  const SavedRect saved = OpenBox(fore, back, message);
  const int n = Length(label);
  AddButton(kFirst, Wrap16(312 - 4 * n), 246, Wrap16(328 + 4 * n), 265, fore, back, label);
  ShowCursor();
  DrawButton(kFirst);

  WidgetState& w = Widgets();
  for (;;) {
    std::int16_t hit = ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
    if (ChoosesFocus(GetKey())) {
      hit = kFirst;
      w.LeftBtn = 1;
    }
    if (hit == kFirst && w.LeftBtn == 1) break;
  }
  PressButton(kFirst);
  WaitRelease();
  DeleteButton(kFirst);
  CloseBox(saved);
}

std::string AskBox(std::int16_t fore, std::int16_t back, std::string_view message,
                   std::string_view label1, std::string_view label2) {
  const SavedRect saved = OpenBox(fore, back, message);
  // The two buttons, 4 pixels apart, centred together on x = 320.
  const std::int16_t w1 = Wrap16(8 * Length(label1) + 16);
  const std::int16_t w2 = Wrap16(8 * Length(label2) + 16);
  const std::int16_t left = Wrap16(318 - Wrap16(w1 + w2) / 2);
  const std::int16_t second = Wrap16(left + w1 + 4);
  AddButton(kFirst, left, 245, Wrap16(left + w1), 270, fore, back, label1);
  AddButton(kSecond, second, 245, Wrap16(second + w2), 270, fore, back, label2);
  ShowCursor();
  DrawButtons(kFirst, kSecond);

  const std::int16_t focusColour = Wrap16(back + 8);
  std::int16_t focus = kFirst;
  DrawFocus(focus, focusColour);

  WidgetState& w = Widgets();
  std::int16_t hit = 0;
  for (;;) {
    hit = ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
    const std::int16_t key = GetKey();
    if (ChoosesFocus(key)) {
      hit = focus;
      w.LeftBtn = 1;
    } else if (key == kLeft || key == kRight) {
      DrawFocus(focus, back);
      focus = focus == kFirst ? kSecond : kFirst;
      DrawFocus(focus, focusColour);
    }
    if (w.LeftBtn == 1 && (hit == kFirst || hit == kSecond)) break;
  }
  PressButton(hit);
  WaitRelease();
  DeleteButton(kFirst);
  DeleteButton(kSecond);
  CloseBox(saved);
  return std::string(hit == kFirst ? label1 : label2);
}

}  // namespace tesseral

#include "tesseral/widgets/message_box.h"

#include <algorithm>

#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/bevels.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/screen_rect.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/platform/planar_display.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/kept_slots.h"
#include "tesseral/widgets/key_codes.h"
#include "tesseral/widgets/records.h"

namespace tesseral {

namespace {

constexpr std::int16_t kFirst = records::kMessageFirst;
constexpr std::int16_t kSecond = records::kMessageSecond;

using namespace keys;

constexpr std::int16_t kMessageY = 220;

// A string's length as a 16-bit count.
int Length(std::string_view s) {
  return static_cast<int>(std::min<std::size_t>(s.size(), 32767));
}

bool ChoosesFocus(std::int16_t key) {
  return key == kEnter || key == kSpace;
}

// The box's columns: the box area when the message and the buttons, spanning left..right,
// keep clear of its two-pixel frame by a pixel (every box the demo shows), otherwise the
// area widened by the same amount on both sides until they do, at most to the screen's
// edges. Everything a box draws then lies inside it, so closing puts all of it back.
struct BoxColumns {
  std::int16_t x1;
  std::int16_t x2;
};

BoxColumns ColumnsFor(int left, int right) {
  constexpr int kClear = 3;
  const int grow = std::max({0, kMessageBoxX1 + kClear - left, right - (kMessageBoxX2 - kClear)});
  return {Wrap16(std::max(0, kMessageBoxX1 - grow)),
          Wrap16(std::min(platform::kScreenWidth - 1, kMessageBoxX2 + grow))};
}

// The message's first and last columns, centred on x = 320 for 8-pixel glyphs.
int MessageLeft(std::string_view message) {
  return 320 - 4 * Length(message);
}
int MessageRight(std::string_view message) {
  return 320 + 4 * Length(message) - 1;
}

// Draws the message from its first character that reaches the screen, so that the start
// stays a 16-bit position however long the message is.
void DrawMessage(std::int16_t fore, std::int16_t back, std::string_view message) {
  const int x = MessageLeft(message);
  const std::size_t offScreen = x < 0 ? static_cast<std::size_t>(-x / 8) : 0;
  if (offScreen >= message.size()) return;
  DrawTextOpaque(message.substr(offScreen), Wrap16(x + 8 * static_cast<int>(offScreen)), kMessageY,
                 fore, back);
}

// Saves the box's area and draws the box and the message. The cursor is hidden first and
// left hidden.
SavedRect OpenBox(BoxColumns box, std::int16_t fore, std::int16_t back, std::string_view message) {
  HideCursor();
  SavedRect saved = SaveRect(box.x1, kMessageBoxY1, box.x2, kMessageBoxY2);
  FillRect(box.x1, kMessageBoxY1, box.x2, kMessageBoxY2, back);
  SunkenBox(box.x1, kMessageBoxY1, box.x2, kMessageBoxY2);
  DrawMessage(fore, back, message);
  return saved;
}

void CloseBox(const SavedRect& saved) {
  const CursorHidden hidden;
  RestoreRect(saved);
}

void AddButton(std::int16_t i, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               std::int16_t fore, std::int16_t back, std::string_view label) {
  SetBtn(i, x1, y1, x2, y2, fore, back, label);
  RegisterBtn(i, ButtonKind::kText);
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
  const int n = Length(label);
  const int x1 = 312 - 4 * n;
  const int x2 = 328 + 4 * n;
  const BoxColumns box =
      ColumnsFor(std::min(x1, MessageLeft(message)), std::max(x2, MessageRight(message)));
  const KeptSlots kept(kFirst, kFirst);
  const SavedRect saved = OpenBox(box, fore, back, message);
  // An exception from the poll hook closes the box as its button does.
  const OnUnwind closing([&] {
    DeleteButton(kFirst);
    CloseBox(saved);
    kept.Restore();
  });
  AddButton(kFirst, Wrap16(x1), 246, Wrap16(x2), 265, fore, back, label);
  ShowCursor();
  DrawButton(kFirst);

  WidgetState& w = WidgetRecord();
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
  kept.Restore();
}

std::string AskBox(std::int16_t fore, std::int16_t back, std::string_view message,
                   std::string_view label1, std::string_view label2) {
  // The two buttons, 4 pixels apart, centred together on x = 320.
  const int w1 = 8 * Length(label1) + 16;
  const int w2 = 8 * Length(label2) + 16;
  const int left = 318 - (w1 + w2) / 2;
  const int second = left + w1 + 4;
  const BoxColumns box = ColumnsFor(std::min(left, MessageLeft(message)),
                                    std::max(second + w2, MessageRight(message)));
  const KeptSlots kept(kFirst, kSecond);
  const SavedRect saved = OpenBox(box, fore, back, message);
  const OnUnwind closing([&] {
    DeleteButton(kFirst);
    DeleteButton(kSecond);
    CloseBox(saved);
    kept.Restore();
  });
  AddButton(kFirst, Wrap16(left), 245, Wrap16(left + w1), 270, fore, back, label1);
  AddButton(kSecond, Wrap16(second), 245, Wrap16(second + w2), 270, fore, back, label2);
  ShowCursor();
  DrawButtons(kFirst, kSecond);

  const std::int16_t focusColour = Wrap16(back + 8);
  std::int16_t focus = kFirst;
  DrawFocus(focus, focusColour);

  WidgetState& w = WidgetRecord();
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
  kept.Restore();
  return std::string(hit == kFirst ? label1 : label2);
}

}  // namespace tesseral

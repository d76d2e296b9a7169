/*
 * Paints buttons from their slots in the current toolkit's table, in a normal or a pressed look.
 * The entry points that take 16-bit numbers hide the cursor for the whole call and limit the slot
 * range; the painters beneath them copy the slot and choose the drawing by its kind. The pressed
 * looks of text and radio buttons only draw over the normal one, so that must already be on the
 * screen.
 */
#include "tesseral/buttons/button_looks.h"

#include <algorithm>

#include "tesseral/buttons/button_table.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/core/types.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/bevels.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/text/picture.h"
#include "tesseral/text/text.h"

namespace tesseral {

namespace {

constexpr int kLastSlot = kButtonSlots - 1;
constexpr std::int16_t kRadioKey = 'o';

// The first textLength characters, transparently; a length outside 0..32 is kept in range.
void Label(const ButtonSlot& b, int lx, int ly, std::int16_t colour) {
  const int n = std::clamp<int>(b.textLength, 0, kLabelLength);
  DrawChars(b.text.data(), n, Wrap16(lx), Wrap16(ly), colour);
}

void Radio(const ButtonSlot& b, std::string_view picture) {
  // Both corners are inclusive, so +9 spans the picture's 10 pixels: x1 = 20 covers 20 to 29.
  DrawPictureKeyed(b.x1, b.y1, Wrap16(b.x1 + 9), Wrap16(b.y1 + 9), kRadioKey, picture);
}

// A copy of the slot, or nothing for a number outside the table.
bool CopySlot(int slot, ButtonSlot& b) {
  if (slot < 0 || slot > kLastSlot) return false;
  b = Current().buttons[slot];
  return true;
}

}  // namespace

void PaintButtonNormal(int slot) {
  ButtonSlot b;
  if (!CopySlot(slot, b)) return;
  switch (b.kind) {
    case KindCode(ButtonKind::kText): {
      FillRect(b.x1, b.y1, b.x2, b.y2, b.fillColor);
      RaisedBox(b.x1, b.y1, b.x2, b.y2);
      const int n = std::clamp<int>(b.textLength, 0, kLabelLength);
      // Centred by stepping back 4 pixels a character from the middle: x1 = 100, x2 = 180 and 5
      // characters start at 100 + 40 - 20 = 120.
      Label(b, b.x1 + (b.x2 - b.x1) / 2 - 4 * n, b.y1 + (b.y2 - b.y1) / 2 - 5, b.textColor);
      break;
    }
    case KindCode(ButtonKind::kMenuItem):
      FillRect(b.x1, b.y1, b.x2, b.y2, b.fillColor);
      Label(b, b.x1 + 1, b.y1, b.textColor);
      break;
    case KindCode(ButtonKind::kRadio):
      // The fill also wipes the dot a pressed look left, which the keyed off picture would let
      // show through.
      FillRect(b.x1, b.y1, b.x2, b.y2, b.fillColor);
      Radio(b, RadioOffPicture);
      Label(b, b.x1 + 12, b.y1, b.textColor);
      break;
    default:
      break;  // empty, or a kind the widget layer draws itself
  }
}

void PaintButtonPressed(int slot) {
  ButtonSlot b;
  if (!CopySlot(slot, b)) return;
  switch (b.kind) {
    case KindCode(ButtonKind::kText):
      SunkenBox(b.x1, b.y1, b.x2, b.y2);
      break;  // face and label stay
    case KindCode(ButtonKind::kMenuItem):
      FillRect(b.x1, b.y1, b.x2, b.y2, b.textColor);
      Label(b, b.x1 + 1, b.y1, b.fillColor);
      break;
    case KindCode(ButtonKind::kRadio):
      Radio(b, RadioOnPicture);
      break;  // adds the dot to the ring
    default:
      break;
  }
}

void DrawButton(std::int16_t slot) {
  const CursorHidden hidden;
  if (slot >= 1 && slot <= kLastSlot) PaintButtonNormal(slot);
}

void DrawButtons(std::int16_t first, std::int16_t last) {
  const CursorHidden hidden;
  // Limits are cut to the table, so -5 to 400 paints 1 to 150; first above last paints nothing.
  for (int i = std::max<int>(first, 1); i <= std::min<int>(last, kLastSlot); ++i) {
    PaintButtonNormal(i);
  }
}

void PressButton(std::int16_t n) {
  const CursorHidden hidden;
  if (n >= -kLastSlot && n <= -1) PaintButtonNormal(-n);
  if (n >= 1 && n <= kLastSlot) PaintButtonPressed(n);
}

}  // namespace tesseral

#include "tesseral/buttons/button_table.h"

#include <algorithm>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor_hidden.h"

namespace tesseral {

namespace {

constexpr int kLastSlot = kButtonSlots - 1;

bool Usable(int slot) {
  return slot >= 1 && slot <= kLastSlot;
}

// Inclusive on all four edges; taken wide so that a hot spot offset cannot wrap around.
bool Contains(int top, int left, int bottom, int right, int px, int py) {
  return left <= px && px <= right && top <= py && py <= bottom;
}

}  // namespace

void DefineButton(std::int16_t slot, std::int16_t kind, std::int16_t x1, std::int16_t y1,
                  std::int16_t x2, std::int16_t y2, std::int16_t textColor, std::int16_t fillColor,
                  std::string_view label) {
  if (!Usable(slot)) return;
  ButtonSlot& s = ButtonRecord()[slot];
  s.kind = kind;
  detail::SetCorners(s, x1, y1, x2, y2);
  s.textColor = textColor;
  s.fillColor = fillColor;
  // Bytes past the new length keep an older label; they are never drawn.
  s.textLength = static_cast<std::int16_t>(detail::CopyLabel(label, s.text));
}

void DeleteButton(std::int16_t slot) {
  if (!Usable(slot)) return;
  ButtonTable& table = ButtonRecord();
  const ButtonSlot old = table[slot];
  table[slot] = table[0];  // slot 0 is never defined: the blank slot
  if (old.kind == 0) return;
  const CursorHidden hidden;
  FillRect(old.x1, old.y1, old.x2, old.y2, ScreenBackground());
}

std::int16_t InRect(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right,
                    std::int16_t px, std::int16_t py) {
  return Contains(top, left, bottom, right, px, py) ? -1 : 0;
}

std::int16_t ButtonHit(std::int16_t& x, std::int16_t& y, std::int16_t& left, std::int16_t& right) {
  PollMouse(x, y, left, right);
  const CursorState& cursor = Current().cursor;
  const int hx = x + cursor.hotX;
  const int hy = y + cursor.hotY;
  const ButtonTable& table = Current().buttons;
  std::int16_t result = 0;
  // Scanning upward lets the highest slot win where rectangles overlap.
  for (int s = 0; s <= kLastSlot; ++s) {
    const ButtonSlot& b = table[s];
    if (b.kind != 0 && Contains(b.y1, b.x1, b.y2, b.x2, hx, hy)) {
      result = static_cast<std::int16_t>(s);
    }
  }
  return result;
}

}  // namespace tesseral

// The table of clickable screen rectangles and hit testing under the cursor's hot spot.
//
// Slots 1..150 are usable; slot 0 stays empty. Where rectangles overlap, the highest slot
// number wins a hit test.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tesseral/state/button_slots.h"

namespace tesseral {

namespace detail {

// What a button slot and a Btns record are both filled with, in one way for both: the
// corners given as (x1, y1)-(x2, y2) into the fields x1, x2, y1, y2, and as much of the label
// as the 32-character field holds (the count copied returned; the rest is the caller's).
template <class Record>
void SetCorners(Record& rec, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  rec.x1 = x1;
  rec.x2 = x2;
  rec.y1 = y1;
  rec.y2 = y2;
}
template <class Field>
std::size_t CopyLabel(std::string_view label, Field& field) {
  const std::size_t length = std::min<std::size_t>(label.size(), field.size());
  std::copy_n(label.begin(), length, field.begin());
  return length;
}

}  // namespace detail

void DefineButton(std::int16_t slot, std::int16_t kind, std::int16_t x1, std::int16_t y1,
                  std::int16_t x2, std::int16_t y2, std::int16_t textColor, std::int16_t fillColor,
                  std::string_view label);
// Empties the slot and, if it was defined, fills its rectangle with ScreenBackground, with
// the cursor hidden as the button looks hide it (a CursorHidden scope).
void DeleteButton(std::int16_t slot);
// -1 when left <= px <= right and top <= py <= bottom, else 0.
std::int16_t InRect(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right,
                    std::int16_t px, std::int16_t py);
// Polls the mouse and returns the highest defined slot under the hot spot, or 0.
std::int16_t ButtonHit(std::int16_t& x, std::int16_t& y, std::int16_t& left, std::int16_t& right);

}  // namespace tesseral

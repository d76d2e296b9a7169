// Saving the pixels of a screen rectangle and putting them back at the same place.
//
// The copy holds whole plane bytes, taken and written back as four plane passes would (their
// register writes made at once, then the rows copied at memory speed); the bits of pixels
// that share an edge byte with the rectangle but lie outside it are left as they are on the
// screen when it is restored. The part of a rectangle off the screen is not saved and not
// restored.
#pragma once

#include <cstdint>
#include <vector>

namespace tesseral {

// The on-screen part of a rectangle, its edge bytes, and plane by plane its bytes, row-major.
struct SavedRect {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;  // x2 < x1 or y2 < y1: nothing was on the screen
  int y2 = -1;
  std::vector<std::uint8_t> bytes;
};

// Copies every pixel of (x1, y1)-(x2, y2), corners in any order, edges inclusive.
SavedRect SaveRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Writes the copy back where it was taken, all four planes of every saved pixel.
void RestoreRect(const SavedRect& saved);

}  // namespace tesseral

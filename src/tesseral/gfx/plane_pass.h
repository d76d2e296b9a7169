// Plane passes: an operation selects plane 0 and draws all its pixels' plane-0 bits, then
// does the same for planes 1, 2 and 3, so each plane is selected once per operation (the two
// index writes once, then per plane its two data writes).
//
// How the drawing layer uses them: pixels, lines, fills, pictures, text and the cursor make
// their passes' register writes at once (RepeatPlanePasses, which logs them all when the port
// log is on; a filled rectangle's one pass per row) and then write the four planes' memory in
// one go, as the passes would leave it: a pixel's bits in the four planes together (a sloped
// line's pixels that share a byte of a row together), a fill's rows plane by plane
// (full-width rows as one run), a row of text as one span a plane, the cursor's save-under
// and picture a row at a time, eight pixels a byte, a saved rectangle's rows copied plane by
// plane (its edge bytes masked on the way back) with the rows' write counts noted once. Only
// the adapter's own memory reads and writes go through the selected plane, a pass at a time.
// The planes and the port log are those of the pixel-at-a-time algorithms;
// tests/gfx/span_equivalence_test.cpp runs both.
#pragma once

#include <array>
#include <cstdint>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/pixels.h"

namespace tesseral {

// Runs pass(planeMask) for the four planes in order.
template <class Pass>
void PlanePasses(platform::PlanarDisplay& display, Pass&& pass) {
  display.BeginPlaneAccess();
  for (int plane = 0; plane < platform::kPlaneCount; ++plane) {
    display.SelectPlane(plane);
    pass(1 << plane);
  }
}

template <class Pass>
void PlanePasses(Pass&& pass) {
  PlanePasses(Current().display, pass);
}

inline constexpr std::array<std::uint8_t, 8> kPixelMask = {128, 64, 32, 16, 8, 4, 2, 1};

inline std::uint16_t PixelOffset(int x, int y) {
  return static_cast<std::uint16_t>(y * platform::kBytesPerRow + x / 8);
}

// SetPlaneBit on a display the operation has fetched once.
inline void SetPlaneBitOn(platform::PlanarDisplay& display, int x, int y, int colour,
                          int planeMask) {
  if (!OnScreen(x, y)) return;
  display.WriteRowBits(y, x / 8, kPixelMask[x % 8], (colour & planeMask) ? 0xFF : 0);
}

// The pixel's bits of all four planes at once, as four passes of SetPlaneBitOn leave them,
// for an operation that has made its passes' register writes (RepeatPlanePasses).
inline void SetColourBitsOn(platform::PlanarDisplay& display, int x, int y, int colour) {
  if (!OnScreen(x, y)) return;
  display.WriteColourBits(y, x / 8, kPixelMask[x % 8], colour);
}

// SetColourBitsOn of pixels in one colour, the pixels that follow each other in one byte of a
// row written together: the planes end the same, in a write a byte rather than a pixel.
class ColourPen {
 public:
  ColourPen(platform::PlanarDisplay& display, int colour) : display_(display), colour_(colour) {}
  ~ColourPen() { Flush(); }
  ColourPen(const ColourPen&) = delete;
  ColourPen& operator=(const ColourPen&) = delete;

  void Put(int x, int y) {
    if (!OnScreen(x, y)) return;
    if (y != row_ || x / 8 != column_) {
      Flush();
      row_ = y;
      column_ = x / 8;
    }
    mask_ = static_cast<std::uint8_t>(mask_ | kPixelMask[x % 8]);
  }
  void Flush() {
    if (mask_ != 0) display_.WriteColourBits(row_, column_, mask_, colour_);
    mask_ = 0;
  }

 private:
  platform::PlanarDisplay& display_;
  const int colour_;
  int row_ = -1;
  int column_ = -1;
  std::uint8_t mask_ = 0;
};

}  // namespace tesseral

// Tables of the colours a screen must show: single pixels, and rows, columns or areas of one
// colour. A failure names the pixel; the caller's SCOPED_TRACE names the case.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tesseral/platform/vga_adapter.h"

namespace tesseral::testing {

// One pixel and its colour.
struct PixelIs {
  int x, y, colour;
};

// Every pixel of a rectangle, corners inclusive, in one colour.
struct AreaIs {
  int x1, y1, x2, y2, colour;
};

inline void ExpectPixels(const platform::VgaAdapter& vga, const std::vector<PixelIs>& pixels) {
  for (const PixelIs& p : pixels) {
    EXPECT_EQ(vga.PixelAt(p.x, p.y), p.colour) << "pixel " << p.x << "," << p.y;
  }
}

// Reports the first pixel of each area that has another colour; at(x, y) gives the colour
// seen there.
template <class PixelAt>
void ExpectAreas(PixelAt at, const std::vector<AreaIs>& areas) {
  for (const AreaIs& a : areas) {
    [&] {
      for (int y = a.y1; y <= a.y2; ++y) {
        for (int x = a.x1; x <= a.x2; ++x) {
          ASSERT_EQ(at(x, y), a.colour) << "pixel " << x << "," << y << " of " << a.x1 << ","
                                        << a.y1 << "-" << a.x2 << "," << a.y2;
        }
      }
    }();
  }
}

inline void ExpectAreas(const platform::VgaAdapter& vga, const std::vector<AreaIs>& areas) {
  ExpectAreas([&vga](int x, int y) { return vga.PixelAt(x, y); }, areas);
}

// What a sunken box in the default scheme shows at its edges: the grey outline, and the dark
// and the light corner inside it.
inline std::vector<AreaIs> SunkenEdges(int x1, int y1, int x2, int y2) {
  return {{x1, y1, x2, y1, 7},
          {x1, y2, x2, y2, 7},
          {x1, y1, x1, y2, 7},
          {x2, y1, x2, y2, 7},
          {x1 + 1, y1 + 1, x1 + 1, y1 + 1, 8},
          {x2 - 1, y2 - 1, x2 - 1, y2 - 1, 15}};
}

}  // namespace tesseral::testing

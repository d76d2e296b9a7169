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

// Reports the first pixel of each area that has another colour.
inline void ExpectAreas(const platform::VgaAdapter& vga, const std::vector<AreaIs>& areas) {
  for (const AreaIs& a : areas) {
    [&] {
      for (int y = a.y1; y <= a.y2; ++y) {
        for (int x = a.x1; x <= a.x2; ++x) {
          ASSERT_EQ(vga.PixelAt(x, y), a.colour) << "pixel " << x << "," << y << " of " << a.x1
                                                 << "," << a.y1 << "-" << a.x2 << "," << a.y2;
        }
      }
    }();
  }
}

}  // namespace tesseral::testing

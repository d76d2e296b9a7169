#include "tesseral/hosts/headless/colour_check.h"

#include <gtest/gtest.h>

#include "tesseral/platform/vga_adapter.h"

namespace tesseral::hosts {
namespace {

using platform::VgaAdapter;

// A screen of colour 5 with a 9x7 block of 12 at (100, 50), a lone pixel of 3 at (7, 0), one
// of 15 at (639, 479) and a column of colour 9 at x 320 from row 200 down.
VgaAdapter Screen() {
  VgaAdapter vga;
  vga.SetMode(platform::DisplayMode::kGraphics640x480);
  auto paint = [&](int x, int y, int colour) {
    vga.BeginPlaneAccess();
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      vga.SelectPlane(p);
      const auto offset = static_cast<std::uint16_t>(y * platform::kBytesPerRow + x / 8);
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      vga.WritePlaneBits(offset, bit, (colour >> p) & 1 ? 0xFF : 0);
    }
  };
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) paint(x, y, 5);
  }
  for (int y = 50; y < 57; ++y) {
    for (int x = 100; x < 109; ++x) paint(x, y, 12);
  }
  paint(7, 0, 3);
  paint(639, 479, 15);
  for (int y = 200; y < 480; ++y) paint(320, y, 9);
  return vga;
}

// The same check a pixel at a time.
ColourMismatch PixelByPixel(const VgaAdapter& vga, int x1, int y1, int x2, int y2, int colour) {
  ColourMismatch m;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const int found = vga.PixelAt(x, y);
      if (found == colour) continue;
      if (m.count++ == 0) m = {1, x, y, found};
    }
  }
  return m;
}

TEST(ColourCheck, AgreesWithAPixelByPixelCheck) {
  const VgaAdapter vga = Screen();
  struct Case {
    int x1, y1, x2, y2, colour;
  };
  const Case cases[] = {
      {0, 0, 639, 479, 5},     // the whole screen: the odd pixels, the first at (7, 0)
      {0, 0, 639, 479, 12},    // almost every pixel wrong
      {0, 0, 6, 0, 5},         // inside one byte, just short of the odd pixel
      {7, 0, 7, 0, 3},         // one pixel, right
      {7, 0, 7, 0, 5},         // one pixel, wrong
      {3, 0, 12, 3, 5},        // across a byte edge
      {99, 49, 109, 57, 5},    // around the block, each edge unaligned
      {100, 50, 108, 56, 12},  // exactly the block
      {101, 51, 107, 55, 12},  // inside it
      {96, 40, 135, 60, 12},   // byte-aligned, mostly another colour
      {639, 479, 639, 479, 15}, {632, 470, 639, 479, 5},  // the last byte of the last rows
      {320, 0, 320, 479, 9},                              // one column: wrong above row 200
      {312, 199, 327, 201, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rectangle (" << c.x1 << ", " << c.y1 << ")-(" << c.x2
                                      << ", " << c.y2 << ") colour " << c.colour);
    const ColourMismatch want = PixelByPixel(vga, c.x1, c.y1, c.x2, c.y2, c.colour);
    const ColourMismatch got = FindOtherColours(vga, c.x1, c.y1, c.x2, c.y2, c.colour);
    EXPECT_EQ(got.count, want.count);
    if (want.count > 0) {
      EXPECT_EQ(got.firstX, want.firstX);
      EXPECT_EQ(got.firstY, want.firstY);
      EXPECT_EQ(got.firstColour, want.firstColour);
    }
  }
}

}  // namespace
}  // namespace tesseral::hosts

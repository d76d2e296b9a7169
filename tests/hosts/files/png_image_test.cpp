#include "tesseral/hosts/files/png_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/headless/headless_fixture.h"
#include "support/toolkit_fixture.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"

namespace tesseral::hosts {
namespace {

using testing::ScratchFolder;

class PngImageTest : public tesseral::testing::ToolkitTest {
 protected:
  // The screen written from the planes and read back with libpng: its pixels and palette.
  void ExpectShotDecodesToTheScreen(const char* what) {
    const std::filesystem::path path = scratch.Path() / "shot.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, PlanesOf(host.Vga()), error)) << what << ": " << error;
    IndexedImage image;
    std::vector<Rgb> palette;
    ASSERT_TRUE(ReadPng(path, image, palette, error)) << what << ": " << error;
    ASSERT_EQ(palette.size(), 16u) << what;
    for (int c = 0; c < 16; ++c) EXPECT_EQ(palette[c], kVgaPalette[c]) << what << ", colour " << c;
    EXPECT_EQ(image.width, 640) << what;
    EXPECT_EQ(image.height, 480) << what;
    EXPECT_EQ(image.pixels, CaptureScreen(host.Vga()).pixels) << what;
  }

  ScratchFolder scratch;
};

// The compression takes repeated rows and runs of one byte as matches: screens of long
// runs (beyond one match's 258 bytes), runs that end a pixel before the row does, rows
// repeated and rows that change by one pixel, and noise, which has no runs at all.
TEST_F(PngImageTest, EveryKindOfScreenDecodesToItsPixels) {
  ClearScreen(0);
  ExpectShotDecodesToTheScreen("a black screen");
  ClearScreen(7);
  PutPixel(639, 0, 1);
  PutPixel(0, 479, 15);
  ExpectShotDecodesToTheScreen("one colour but a pixel at two corners");
  for (std::int16_t y = 0; y < 480; ++y) HLine(y, 0, static_cast<std::int16_t>(y % 640), y % 16);
  ExpectShotDecodesToTheScreen("every row different");
  std::uint32_t seed = 12345;
  for (std::int16_t y = 100; y < 300; ++y) {
    for (std::int16_t x = 0; x < 640; ++x) {
      seed = seed * 1103515245u + 12345u;
      PutPixel(x, y, static_cast<std::int16_t>(seed >> 28));
    }
  }
  ExpectShotDecodesToTheScreen("noise in the middle");
  FillRect(0, 0, 638, 479, 12);
  ExpectShotDecodesToTheScreen("runs a pixel short of the rows");
}

}  // namespace
}  // namespace tesseral::hosts

/*
 * Checks single-pixel writes and reads, colour masking and the whole-screen clear, both by the
 * pixels and plane bytes left behind and by the port writes made. Tests of the port protocol call
 * StartLog just before the operation, which keeps earlier writes out of the comparison, and then
 * match the log against PlaneSelection.
 */
#include "tesseral/gfx/pixels.h"

#include <vector>

#include "support/toolkit_fixture.h"

namespace tesseral {
namespace {

using platform::PortWrite;
using testing::ToolkitTest;

class PixelsTest : public ToolkitTest {
 protected:
  void StartLog() {
    host.Vga().SetPortLogging(true);
    host.Vga().ClearPortLog();
  }
  const std::vector<PortWrite>& Log() const { return host.Vga().PortLog(); }
};

// The writes of one operation that selects planes: the two indexes once, then per plane the
// read map and the map mask.
std::vector<PortWrite> PlaneSelection() {
  std::vector<PortWrite> log = {{0x3CE, 4}, {0x3C4, 2}};
  for (std::uint8_t p = 0; p < 4; ++p) {
    log.push_back({0x3CF, p});
    log.push_back({0x3C5, static_cast<std::uint8_t>(1 << p)});
  }
  return log;
}

TEST_F(PixelsTest, PutPixelOnTheCornersAndNothingOffTheScreen) {
  PutPixel(0, 0, 9);
  PutPixel(639, 479, 12);
  EXPECT_EQ(Pixel(0, 0), 9);
  EXPECT_EQ(Pixel(639, 479), 12);

  StartLog();
  for (auto [x, y] : {std::pair{640, 0}, {0, 480}, {-1, 5}, {5, -1}}) {
    PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 15);
    EXPECT_EQ(GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)), 0);
  }
  EXPECT_TRUE(Log().empty()) << "an off-screen point wrote a register";
  // Only the two corners may be lit. Without a bounds check, (640, 0) would address byte 0 * 80 +
  // 640 / 8 = 80, the start of row 1.
  EXPECT_EQ(LitPixels().size(), 2u);
}

TEST_F(PixelsTest, PutPixelChangesOnlyItsBitInEachPlane) {
  ClearScreen(10);  // planes 1 and 3 set
  PutPixel(9, 0, 5);
  const auto& vga = host.Vga();
  // Pixel 9 is in byte 1 under the mask 0x80 >> 1 = 0x40. Colour 5 sets it in planes 0 and 2 and
  // clears it in planes 1 and 3, which colour 10 had filled.
  EXPECT_EQ(vga.PlaneData(0)[1], 0b0100'0000);
  EXPECT_EQ(vga.PlaneData(1)[1], 0b1011'1111);
  EXPECT_EQ(vga.PlaneData(2)[1], 0b0100'0000);
  EXPECT_EQ(vga.PlaneData(3)[1], 0b1011'1111);
  for (int x = 8; x < 16; ++x) EXPECT_EQ(Pixel(x, 0), x == 9 ? 5 : 10) << x;
}

TEST_F(PixelsTest, OnlyTheLowFourBitsOfAColourCount) {
  struct Case {
    std::int16_t colour;
    int seen;
  };
  for (Case c : {Case{16, 0}, {-1, 15}, {19, 3}, {-16, 0}, {0x7FF5, 5}}) {
    // Colour 7 goes down first, so reading 0 afterwards means the pixel was written and not
    // skipped.
    PutPixel(3, 3, 7);
    PutPixel(3, 3, c.colour);
    EXPECT_EQ(GetPixel(3, 3), c.seen) << c.colour;
  }
}

TEST_F(PixelsTest, GetPixelOffTheScreenIsZeroWhateverIsShown) {
  // With every pixel at 15, an off-screen read that wrapped onto the screen would not return 0.
  ClearScreen(15);
  EXPECT_EQ(GetPixel(700, 10), 0);
  EXPECT_EQ(GetPixel(-1, 0), 0);
  EXPECT_EQ(GetPixel(0, 0), 15);
}

TEST_F(PixelsTest, ClearScreenFillsWholePlanesAndKeepsTheWholeColour) {
  ClearScreen(19);
  EXPECT_EQ(ScreenBackground(), 19);
  for (int p = 0; p < 4; ++p) {
    for (std::uint8_t byte : host.Vga().PlaneData(p)) {
      // 19 is 16 + 3, so only planes 0 and 1 are filled, though the background above still reads
      // 19.
      ASSERT_EQ(byte, p < 2 ? 0xFF : 0x00) << "plane " << p;
    }
  }
  EXPECT_EQ(PixelsOf(3).size(), 640u * 480u);
}

TEST_F(PixelsTest, RegisterProtocolOfPutAndGet) {
  StartLog();
  PutPixel(100, 100, 6);
  EXPECT_EQ(Log(), PlaneSelection());
  StartLog();
  EXPECT_EQ(GetPixel(100, 100), 6);
  EXPECT_EQ(Log(), PlaneSelection());
  // Left behind: indexes 4 and 2, read map plane 3, map mask plane 3 alone.
  EXPECT_EQ(host.Vga().GraphicsIndex(), 4);
  EXPECT_EQ(host.Vga().SequencerIndex(), 2);
  EXPECT_EQ(host.Vga().ReadMap(), 3);
  EXPECT_EQ(host.Vga().MapMask(), 8);
}

TEST_F(PixelsTest, ClearScreenSelectsEachPlaneOnceAndReadsNothing) {
  StartLog();
  ClearScreen(5);
  EXPECT_EQ(Log(), PlaneSelection());
}

}  // namespace
}  // namespace tesseral

#include "tesseral/hosts/window/window_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesseral::hosts {
namespace {

using platform::DisplayMode;
using platform::VgaAdapter;

// A frame whose plane bytes are byte(plane, offset), written byte by byte into the planes as
// the drawing layer does.
VgaAdapter FrameOf(std::uint8_t (*byte)(int plane, int offset)) {
  VgaAdapter vga;
  vga.SetMode(DisplayMode::kGraphics640x480);
  vga.BeginPlaneAccess();
  for (int plane = 0; plane < platform::kPlaneCount; ++plane) {
    vga.SelectPlane(plane);
    for (int offset = 0; offset < platform::kPlaneBytes; ++offset) {
      vga.WritePlaneByte(static_cast<std::uint16_t>(offset), byte(plane, offset));
    }
  }
  return vga;
}

// A frame in which every pixel has a colour that depends on its place.
VgaAdapter PatternedFrame() {
  return FrameOf([](int plane, int offset) {
    return static_cast<std::uint8_t>((offset * 37 + plane * 101) >> 2);
  });
}

// Runs of one colour broken by single bytes, the way screens look, and with odd lengths so
// that runs end in the middle of a step of two bytes and at the ends of rows.
VgaAdapter RunsFrame() {
  return FrameOf([](int plane, int offset) {
    const int run = offset / 7;
    return static_cast<std::uint8_t>(run % 3 == 0 ? 0x0F << plane : run * 13);
  });
}

// Every way of converting: AVX-512, AVX2 and SSSE3 (where the processor has them) and the
// tables.
class FrameConverterTest : public ::testing::TestWithParam<FrameConverter::Vectors> {};

INSTANTIATE_TEST_SUITE_P(Ways, FrameConverterTest,
                         ::testing::Values(FrameConverter::Vectors::kIfAvailable,
                                           FrameConverter::Vectors::kAvx2AtMost,
                                           FrameConverter::Vectors::kSsse3AtMost,
                                           FrameConverter::Vectors::kNever));

TEST_P(FrameConverterTest, EveryPixelTakesItsPaletteColour) {
  const PixelPalette palette = ArgbPalette();
  for (const VgaAdapter& vga : {PatternedFrame(), RunsFrame()}) {
    std::vector<std::uint32_t> out(640 * 480);
    FrameConverter(palette, GetParam()).ConvertRows(vga, 0, 480, out.data(), 640);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(out[y * 640 + x], palette[vga.PixelAt(x, y)]) << x << "," << y;
      }
    }
  }
}

TEST_P(FrameConverterTest, RowsInTheMiddleOfTheFrameLandAtTheStartOfTheBuffer) {
  const VgaAdapter vga = RunsFrame();
  const PixelPalette palette = ArgbPalette();
  std::vector<std::uint32_t> out(640 * 3);
  // The output index counts from the first row asked for, so screen row 200 must land at out[0].
  FrameConverter(palette, GetParam()).ConvertRows(vga, 200, 3, out.data(), 640);
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(out[row * 640 + x], palette[vga.PixelAt(x, 200 + row)]) << x << "," << row;
    }
  }
}

TEST(FrameConverter, PaletteIsTheVgaOneOpaque) {
  const PixelPalette palette = ArgbPalette();
  EXPECT_EQ(palette[0], 0xFF000000u);
  EXPECT_EQ(palette[6], 0xFFAA5500u) << "brown";
  EXPECT_EQ(palette[9], 0xFF5555FFu);
  EXPECT_EQ(palette[15], 0xFFFFFFFFu);
  // A canvas's bytes: red first.
  const PixelPalette rgba = RgbaPalette();
  EXPECT_EQ(rgba[6], 0xFF0055AAu) << "brown";
  EXPECT_EQ(rgba[9], 0xFFFF5555u);
}

TEST_P(FrameConverterTest, ConvertsOnlyTheRowsAskedIntoAPitchedBuffer) {
  const VgaAdapter vga = PatternedFrame();
  const PixelPalette palette = ArgbPalette();
  constexpr std::ptrdiff_t kPitch = 700;  // wider than a row, as a locked texture may be
  constexpr std::uint32_t kUntouched = 0x12345678;
  // Room for all four rows asked for, so that a converter writing past row 479 spoils the filler,
  // where the loop sees it, and not memory beyond the buffer.
  std::vector<std::uint32_t> out(kPitch * 4, kUntouched);
  // two rows past the end
  FrameConverter(palette, GetParam()).ConvertRows(vga, 478, 4, out.data(), kPitch);
  for (int row = 0; row < 4; ++row) {
    for (int x = 0; x < kPitch; ++x) {
      const std::uint32_t wanted =
          (row < 2 && x < 640) ? palette[vga.PixelAt(x, 478 + row)] : kUntouched;
      ASSERT_EQ(out[row * kPitch + x], wanted) << "row " << row << " x " << x;
    }
  }
}

class FrameChangesTest : public ::testing::Test {
 protected:
  FrameChangesTest() { vga.SetMode(DisplayMode::kGraphics640x480); }

  // Writes eight pixels of plane 2, the bit worth 4 in a colour. The offset is row * 80 + x / 8,
  // and 0x80 is the leftmost pixel of the byte.
  void Write(int offset, std::uint8_t value) {
    vga.BeginPlaneAccess();
    vga.SelectPlane(2);
    vga.WritePlaneByte(static_cast<std::uint16_t>(offset), value);
  }

  VgaAdapter vga;
  FrameChanges changes;
};

TEST_F(FrameChangesTest, FirstTakeIsTheWholeFrameThenNothingUntilAChange) {
  EXPECT_EQ(changes.Take(vga), (RowSpan{0, 480}));
  EXPECT_TRUE(changes.Take(vga).Empty());
}

TEST_F(FrameChangesTest, RewritingTheSamePixelsIsNoChange) {
  changes.Take(vga);
  Write(1000, 0);  // a status line drawn again over itself
  EXPECT_TRUE(changes.Take(vga).Empty());
}

TEST_F(FrameChangesTest, NamesTheRowsFromTheFirstToTheLastChanged) {
  changes.Take(vga);
  Write(100 * 80 + 5, 0xFF);
  Write(300 * 80 + 79, 0x01);
  // A span is a first row and a count: rows 100 to 300 inclusive are 201, untouched rows between
  // them included.
  EXPECT_EQ(changes.Take(vga), (RowSpan{100, 201}));
  Write(479 * 80, 0x80);
  EXPECT_EQ(changes.Take(vga), (RowSpan{479, 1})) << "the snapshot took the earlier rows";
  Write(0, 0x80);
  EXPECT_EQ(changes.Take(vga), (RowSpan{0, 1}));
}

// Every way the display writes notes its rows, so that no change is missed.
TEST_F(FrameChangesTest, EveryKindOfWriteNamesItsRows) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture; they reach the display
    // through their argument.
    void (*write)(VgaAdapter&);
    RowSpan rows;
  };
  // The order matters, as the cases draw on one display without clearing it. The mode set blanks
  // what the others left, from row 7 (masked bits) to row 479 (run of bytes), hence 479 - 7 + 1 =
  // 473 rows. A new case above row 7 would change that expectation.
  const Case cases[] = {
      {"a row of ink",
       [](VgaAdapter& v) {
         const std::uint8_t masks[76] = {0x1F, 0xFF, 0xFF}, ink[76] = {0xF0};
         v.WriteRowInk(200, 0, 76, masks, ink, 15, 1);
       },
       {200, 1}},
      {"masked bits", [](VgaAdapter& v) { v.WritePlaneBits(7 * 80 + 79, 0x01, 0xFF); }, {7, 1}},
      {"a run of bytes",
       [](VgaAdapter& v) {
         // Three bytes from column 77 end exactly at the last byte of the last row.
         const std::uint8_t bytes[3] = {1, 2, 3};
         v.WritePlaneBytes(479 * 80 + 77, 3, bytes);
       },
       {479, 1}},
      {"whole rows", [](VgaAdapter& v) { v.FillColourRows(10, 20, 0, 639, 2); }, {10, 11}},
      {"part rows", [](VgaAdapter& v) { v.FillColourRows(30, 31, 9, 9, 8); }, {30, 2}},
      {"a mode set", [](VgaAdapter& v) { v.SetMode(DisplayMode::kGraphics640x480); }, {7, 473}},
  };
  changes.Take(vga);
  for (const Case& c : cases) {
    // Plane 0 is selected anew, so a case does not depend on the state the one before it left.
    vga.BeginPlaneAccess();
    vga.SelectPlane(0);
    c.write(vga);
    EXPECT_EQ(changes.Take(vga), c.rows) << c.what;
  }
}

TEST_F(FrameChangesTest, TwoViewersOfOneDisplayEachSeeAChange) {
  // Each viewer has its own snapshot, so one viewer's Take must not use up the change for the
  // other.
  FrameChanges other;
  changes.Take(vga);
  other.Take(vga);
  Write(50 * 80, 0x10);
  EXPECT_EQ(changes.Take(vga), (RowSpan{50, 1}));
  EXPECT_EQ(other.Take(vga), (RowSpan{50, 1}));
}

TEST_F(FrameChangesTest, InvalidateNamesTheWholeFrameAgain) {
  changes.Take(vga);
  changes.Invalidate();
  EXPECT_EQ(changes.Take(vga), (RowSpan{0, 480}));
}

}  // namespace
}  // namespace tesseral::hosts

/*
 * Checks text drawing by comparing the screen, pixel by pixel, with the bits of the glyph table.
 * Transparent text may change only the pixels where a glyph has a bit, while opaque text also
 * paints the rest of each 8 by 12 cell. The tests draw over a known background, so that a pixel
 * written outside the cells shows up. Others count port accesses, to check that empty text does
 * not touch the card and that the work is done character by character.
 */
#include "tesseral/text/text.h"

#include <algorithm>
#include <string>

#include "support/toolkit_fixture.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/text/glyph_table.h"

namespace tesseral {
namespace {

using testing::Point;
using testing::ToolkitTest;

class TextTest : public ToolkitTest {
 protected:
  // A glyph takes 13 bytes, one to a row, with the leftmost pixel in the top bit; column 0 is
  // tested with 0x80 and column 7 with 0x01.
  bool GlyphBit(int code, int row, int col) { return GlyphTable[13 * code + row] & (0x80 >> col); }
  // Checks the cell at (x, y) against the glyph: `on` where it has a bit, `off` elsewhere.
  void ExpectCell(int code, int x, int y, int on, int off, int columns = 8) {
    // Only 12 of the 13 stored rows belong to the cell on the screen; the tests check separately
    // that the row below stays untouched.
    for (int row = 0; row < 12; ++row) {
      for (int col = 0; col < columns; ++col) {
        // A failed ASSERT leaves only this helper, so the calling test goes on to its next check.
        ASSERT_EQ(Pixel(x + col, y + row), GlyphBit(code, row, col) ? on : off)
            << "code " << code << " row " << row << " col " << col;
      }
    }
  }
};

TEST_F(TextTest, DrawTextSetsOnlyTheGlyphBitsCellAfterCell) {
  FillRect(90, 40, 130, 70, 2);
  DrawText("AB", 100, 50, 14);
  ExpectCell('A', 100, 50, 14, 2);
  ExpectCell('B', 108, 50, 14, 2);
  EXPECT_TRUE(RectIs(90, 62, 130, 62, 2)) << "row below the cells touched";
  EXPECT_TRUE(RectIs(116, 50, 130, 61, 2));
}

TEST_F(TextTest, DrawTextOpaquePaintsTheWholeCellAndNotTheRowBelow) {
  FillRect(0, 0, 20, 20, 4);
  DrawTextOpaque("A", 0, 0, 15, 1);
  ExpectCell('A', 0, 0, 15, 1);
  EXPECT_TRUE(RectIs(0, 12, 20, 12, 4));
  EXPECT_TRUE(RectIs(8, 0, 20, 11, 4));
}

// Every pixel of a text drawn across the screen's edges, and at each offset within a byte,
// against the glyphs read pixel by pixel; a striped screen shows what was left alone.
TEST_F(TextTest, TextAtAnyOffsetAndAcrossTheEdgesIsItsGlyphsPixelByPixel) {
  struct Case {
    std::int16_t x, y;
  };
  const Case cases[] = {{-20, 100}, {-7, 30}, {-3, 100},  {0, 0},    {1, 300},  {3, 452},
                        {5, -5},    {7, 470}, {613, 200}, {630, 10}, {636, 474}};
  // Six characters; the 6 in the loop bound and in the cell test below must change with this
  // string.
  const std::string text = "Ag#|\x01\xDB";
  for (const bool opaque : {false, true}) {
    for (const Case& c : cases) {
      // The stripes use colours 0 to 2, so neither text colour 14 nor background 9 can be mistaken
      // for an untouched pixel.
      for (std::int16_t y = 0; y < 480; ++y) HLine(y, 0, 639, static_cast<std::int16_t>(y % 3));
      if (opaque) {
        DrawTextOpaque(text, c.x, c.y, 14, 9);
      } else {
        DrawText(text, c.x, c.y, 14);
      }
      for (int y = std::max(0, c.y - 2); y < std::min(480, c.y + 14); ++y) {
        for (int x = std::max(0, c.x - 9); x < std::min(640, c.x + 8 * 6 + 9); ++x) {
          int expected = y % 3;
          // Division truncates towards zero, so a pixel 3 left of the text gives cell 0 and column
          // -3; the test x >= c.x below keeps such pixels out.
          const int cell = (x - c.x) / 8, col = (x - c.x) % 8, row = y - c.y;
          if (x >= c.x && cell < 6 && row >= 0 && row < 12) {
            // Without the cast, 0xDB would become a negative index where char is signed.
            const int code = static_cast<std::uint8_t>(text[cell]);
            if (GlyphBit(code, row, col)) {
              expected = 14;
            } else if (opaque) {
              expected = 9;
            }
          }
          ASSERT_EQ(Pixel(x, y), expected)
              << (opaque ? "opaque" : "transparent") << " text at (" << c.x << ", " << c.y
              << "), pixel (" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST_F(TextTest, BlanksAndControlCodesAreOrdinaryGlyphs) {
  FillRect(0, 0, 100, 30, 4);
  DrawText(" ", 0, 0, 15);
  EXPECT_TRUE(RectIs(0, 0, 100, 30, 4));
  DrawTextOpaque(" ", 0, 0, 15, 1);
  EXPECT_TRUE(RectIs(0, 0, 7, 11, 1));

  // The length is given because the text holds a zero code, at which a plain C string would end.
  DrawTextOpaque(std::string_view("a\rb\0", 4), 20, 0, 15, 1);
  ExpectCell('a', 20, 0, 15, 1);
  ExpectCell(13, 28, 0, 15, 1);
  ExpectCell('b', 36, 0, 15, 1);
  ExpectCell(0, 44, 0, 15, 1);
}

TEST_F(TextTest, HighCodesDrawTheirOwnGlyphs) {
  DrawTextOpaque("\xC8", 0, 0, 15, 1);
  ExpectCell(0xC8, 0, 0, 15, 1);
  // Compares addresses: the glyph is a pointer into the table itself, at 13 bytes for each code.
  EXPECT_EQ(GetGlyph(0xC8), GlyphTable.data() + 13 * 0xC8);
  EXPECT_EQ(GetGlyph(0x1C8), GetGlyph(0xC8)) << "only the low 8 bits choose the glyph";
}

TEST_F(TextTest, TextPastTheRightEdgeIsCutThere) {
  // Only columns 636 to 639 remain for the X; Y and Z would start at 644 and 652.
  DrawTextOpaque("XYZ", 636, 100, 15, 1);
  ExpectCell('X', 636, 100, 15, 1, 4);
  EXPECT_TRUE(RectIs(0, 100, 635, 111, 0)) << "a cut character wrapped to the left edge";
}

// From 8,192 cells on, x + 8 * i wraps at 16 bits back onto the screen; those characters
// start beyond the right edge, so they draw nothing, however long the text.
TEST_F(TextTest, CharactersBeyondTheRightEdgeDrawNothingHoweverLongTheText) {
  const std::pair<std::int16_t, int> cases[] = {
      {0, 8193}, {0, 40000}, {600, 70000}, {-32768, 65536}, {639, 9000}};
  for (const auto& [x, length] : cases) {
    std::string text(length, ' ');
    for (int i = 0; i < length; ++i) {
      const int cell = x + 8 * i;
      const std::int16_t wrapped = static_cast<std::int16_t>(cell);
      // An X goes only where a 16-bit sum would land on the screen by mistake: with x 0, cell 8192
      // starts at 65536, which wraps to 0. The other characters are blanks, so a lit pixel points
      // to wrapping.
      if (cell > 639 && wrapped >= -7 && wrapped <= 639) text[i] = 'X';
    }
    // The character whose cell truly starts at column 0, if any, is drawn.
    const bool first = x <= 0 && -x % 8 == 0 && -x / 8 < length;
    // With x -32768 this is character 4096, since -32768 + 8 * 4096 is 0.
    if (first) text[-x / 8] = 'A';
    for (const bool opaque : {false, true}) {
      FillRect(0, 0, 639, 479, 0);
      if (opaque) {
        // Background 0 matches the cleared screen, so opaque cells light no pixels except those of
        // their glyphs.
        DrawTextOpaque(text, x, 100, 15, 0);
      } else {
        DrawText(text, x, 100, 15);
      }
      if (first) ExpectCell('A', 0, 100, 15, 0);
      for (const Point& p : LitPixels()) {
        ASSERT_TRUE(first && p.first < 8 && p.second >= 100 && p.second < 112)
            << (opaque ? "opaque, " : "") << "x " << x << ", length " << length << ": pixel ("
            << p.first << ", " << p.second << ")";
      }
    }
  }
}

TEST_F(TextTest, EmptyTextDrawsNothingAndSelectsNoPlane) {
  host.Vga().SetPortLogging(true);
  DrawText("", 10, 10, 15);
  DrawTextOpaque("", 10, 10, 15, 1);
  EXPECT_TRUE(host.Vga().PortLog().empty());
  EXPECT_TRUE(LitPixels().empty());
}

TEST_F(TextTest, EachCharacterIsItsOwnFourPlanePasses) {
  host.Vga().SetPortLogging(true);
  DrawText("abc", 10, 10, 15);
  // Ten log entries for each of the three characters; drawing the string in shared passes would
  // change the total.
  EXPECT_EQ(host.Vga().PortLog().size(), 3u * 10u);
}

}  // namespace
}  // namespace tesseral

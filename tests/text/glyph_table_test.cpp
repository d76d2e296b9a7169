/*
 * Checks the bitmap font table by reading its raw bytes, with no drawing code involved. The small
 * helpers at the top turn a character code, row and column into a byte or a single pixel, and the
 * tests build on them. Some tests pin exact bytes, while others state rules that groups of glyphs
 * must keep, such as common baselines, blank margins and seamless tiling. The box-drawing tests
 * compare the pixels with a hand-written table of which sides connect, so table and font must
 * change together. The tests share only constant data and can run in any order.
 */
#include "tesseral/text/glyph_table.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tesseral {
namespace {

// Glyphs lie back to back, kGlyphBytes apart, so with 13 bytes each, row 2 of code 0x41 is byte 13
// * 65 + 2 = 847. Nothing is range-checked: a row past the last byte would read the next glyph.
std::uint8_t Row(int code, int row) {
  return GlyphTable[kGlyphBytes * code + row];
}

// Column 0 is the leftmost pixel and sits in the highest bit, so a row byte of 0x18 has columns 3
// and 4 set.
bool Pixel(int code, int row, int col) {
  return (Row(code, row) >> (7 - col)) & 1;
}

// Looks at the whole record, including the byte after the last visible row.
bool IsBlank(int code) {
  for (int row = 0; row < kGlyphBytes; ++row) {
    if (Row(code, row) != 0) return false;
  }
  return true;
}

std::string Hex(int code) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Starting from a std::string makes each + append a character; on a bare literal it would be
  // pointer arithmetic. Only the low eight bits of the code are shown.
  return std::string("0x") + kDigits[(code >> 4) & 0xF] + kDigits[code & 0xF];
}

// Glyphs whose look is fixed byte for byte: they pin the cell layout, the
// stroke weight and the way box and shade characters meet their neighbours.
TEST(GlyphTableTest, ReferenceGlyphsMatchByteForByte) {
  // The bytes run from the top row down and include the trailing byte after the visible rows, so a
  // reference fixes the entire record.
  struct Reference {
    int code;
    std::array<std::uint8_t, kGlyphBytes> bytes;
  };
  const Reference kReferences[] = {
      {0x01, {0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x7E, 0x00, 0x00, 0x00}},
      {0x20, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {0x30, {0x00, 0x7C, 0xC6, 0xCE, 0xD6, 0xD6, 0xE6, 0xC6, 0x7C, 0x00, 0x00, 0x00, 0x00}},
      {0x41, {0x00, 0x10, 0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}},
      {0x58, {0x00, 0xC6, 0xC6, 0x6C, 0x38, 0x38, 0x6C, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}},
      {0x5F, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00}},
      {0x67, {0x00, 0x00, 0x00, 0x00, 0x76, 0xCC, 0xCC, 0xCC, 0x7C, 0x0C, 0x78, 0x00, 0x00}},
      {0x6F, {0x00, 0x00, 0x00, 0x00, 0x3C, 0x66, 0x66, 0x66, 0x3C, 0x00, 0x00, 0x00, 0x00}},
      {0x7C, {0x00, 0x18, 0x18, 0x18, 0x18, 0x00, 0x18, 0x18, 0x18, 0x18, 0x00, 0x00, 0x00}},
      {0xB1, {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x00}},
      {0xB3, {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00}},
      {0xC9, {0x00, 0x00, 0x00, 0x00, 0x3F, 0x30, 0x37, 0x36, 0x36, 0x36, 0x36, 0x36, 0x00}},
      {0xCD, {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {0xDC, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
  };
  for (const Reference& reference : kReferences) {
    for (int row = 0; row < kGlyphBytes; ++row) {
      EXPECT_EQ(Row(reference.code, row), reference.bytes[row])
          << "glyph " << Hex(reference.code) << " row " << row;
    }
  }
}

TEST(GlyphTableTest, EveryGlyphKeepsItsLastByteZeroAndTheBottomRowForCellFillers) {
  for (int code = 0; code < kGlyphCount; ++code) {
    // Visible rows are numbered from 0, so index kGlyphRows is the byte just after them.
    EXPECT_EQ(Row(code, kGlyphRows), 0) << "glyph " << Hex(code);
    // These codes may reach the bottom row because they have to touch the cell below. 0xDF lies
    // just outside the range: it fills only the upper half and must leave row 11 empty like
    // ordinary glyphs.
    const bool fills_cell = code == 0x08 || code == 0xF4 || (code >= 0xB0 && code <= 0xDE);
    if (!fills_cell) {
      EXPECT_EQ(Row(code, 11), 0) << "glyph " << Hex(code) << " uses row 11";
    }
  }
}

TEST(GlyphTableTest, SpacesAreBlankAndEveryPrintableAsciiGlyphShows) {
  for (int code : {0x00, 0x20, 0xFF}) EXPECT_TRUE(IsBlank(code)) << "glyph " << Hex(code);
  for (int code = 0x21; code <= 0x7E; ++code) {
    EXPECT_FALSE(IsBlank(code)) << "glyph " << Hex(code) << " '" << static_cast<char>(code) << "'";
  }
}

// Letters and digits share a top row, a baseline and a blank right-hand column,
// so that any run of them lines up and stays spaced.
TEST(GlyphTableTest, LettersAndDigitsSitOnTheSameLines) {
  // Equal minimum and maximum pin a row exactly, while a wider range leaves the design some
  // freedom. Q and 9 have their own bands because they may go down to row 9, one below the
  // baseline at row 8.
  struct Band {
    std::string_view characters;
    int top_min, top_max;        // first row with a set pixel
    int bottom_min, bottom_max;  // last row with a set pixel
  };
  const Band kBands[] = {
      {"ABCDEFGHIJKLMNOPRSTUVWXYZ", 1, 1, 8, 8},
      {"Q", 1, 1, 8, 9},
      {"012345678", 1, 1, 8, 8},
      {"9", 1, 1, 8, 9},
      {"bdfhkl", 1, 1, 8, 8},
      {"t", 2, 3, 8, 8},
      {"i", 1, 3, 8, 8},
      {"a", 3, 3, 8, 8},
      {"cemnorsuvwxz", 4, 4, 8, 8},
      {"gpqy", 4, 4, 10, 10},
      {"j", 1, 3, 10, 10},
  };
  for (const Band& band : kBands) {
    for (char character : band.characters) {
      const int code = static_cast<unsigned char>(character);
      // A blank glyph leaves both at -1, which is below the minimums in the bands, so it fails
      // instead of passing unnoticed.
      int top = -1;
      int bottom = -1;
      for (int row = 0; row < kGlyphRows; ++row) {
        if (Row(code, row) == 0) continue;
        if (top < 0) top = row;
        bottom = row;
        EXPECT_FALSE(Pixel(code, row, 7)) << "'" << character << "' uses column 7 in row " << row;
      }
      EXPECT_GE(top, band.top_min) << "'" << character << "'";
      EXPECT_LE(top, band.top_max) << "'" << character << "'";
      EXPECT_GE(bottom, band.bottom_min) << "'" << character << "'";
      EXPECT_LE(bottom, band.bottom_max) << "'" << character << "'";
    }
  }
}

// Which sides each box-drawing glyph connects on, and with what stroke.
enum Stroke { kNone, kSingle, kDouble };
constexpr Stroke N = kNone, S = kSingle, D = kDouble;

// One entry per glyph, naming the stroke that leaves the cell on each side. Opposite arms in the
// table are either of the same kind or one of them is kNone; the tests rely on this when they take
// the stronger arm as the stroke of a whole axis.
struct BoxGlyph {
  int code;
  Stroke up, down, left, right;
};

constexpr BoxGlyph kBoxGlyphs[] = {
    {0xB3, S, S, N, N}, {0xB4, S, S, S, N}, {0xB5, S, S, D, N}, {0xB6, D, D, S, N},
    {0xB7, N, D, S, N}, {0xB8, N, S, D, N}, {0xB9, D, D, D, N}, {0xBA, D, D, N, N},
    {0xBB, N, D, D, N}, {0xBC, D, N, D, N}, {0xBD, D, N, S, N}, {0xBE, S, N, D, N},
    {0xBF, N, S, S, N}, {0xC0, S, N, N, S}, {0xC1, S, N, S, S}, {0xC2, N, S, S, S},
    {0xC3, S, S, N, S}, {0xC4, N, N, S, S}, {0xC5, S, S, S, S}, {0xC6, S, S, N, D},
    {0xC7, D, D, N, S}, {0xC8, D, N, N, D}, {0xC9, N, D, N, D}, {0xCA, D, N, D, D},
    {0xCB, N, D, D, D}, {0xCC, D, D, N, D}, {0xCD, N, N, D, D}, {0xCE, D, D, D, D},
    {0xCF, S, N, D, D}, {0xD0, D, N, S, S}, {0xD1, N, S, D, D}, {0xD2, N, D, S, S},
    {0xD3, D, N, N, S}, {0xD4, S, N, N, D}, {0xD5, N, S, N, D}, {0xD6, N, D, N, S},
    {0xD7, D, D, S, S}, {0xD8, S, S, D, D}, {0xD9, S, N, S, N}, {0xDA, N, S, N, S},
};

// Columns of a vertical stroke and rows of a horizontal one.
std::vector<int> StrokeColumns(Stroke stroke) {
  // A single vertical stroke is two pixels wide. A double one is two such lines, at 2-3 and 5-6,
  // with column 4 as the gap between them.
  if (stroke == kSingle) return {3, 4};
  if (stroke == kDouble) return {2, 3, 5, 6};
  return {};
}
std::vector<int> StrokeRows(Stroke stroke) {
  // Horizontal lines are one pixel high, so a double stroke takes rows 4 and 6 and leaves row 5 as
  // its gap.
  if (stroke == kSingle) return {6};
  if (stroke == kDouble) return {4, 6};
  return {};
}
// Builds the row byte of a vertical stroke from its columns: a single one gives 0x10 | 0x08 =
// 0x18, a double one 0x36, and no stroke gives 0.
std::uint8_t ColumnBits(Stroke stroke) {
  std::uint8_t bits = 0;
  for (int col : StrokeColumns(stroke)) bits |= static_cast<std::uint8_t>(0x80 >> col);
  return bits;
}
bool Contains(const std::vector<int>& values, int value) {
  for (int v : values) {
    if (v == value) return true;
  }
  return false;
}
// Depends on the enumerators standing in rising order, none, single, double. With one arm missing
// it returns the arm that exists.
Stroke Stronger(Stroke a, Stroke b) {
  return a > b ? a : b;
}

TEST(GlyphTableTest, BoxStrokesRunInTheirLanesAndMeetTheEdgesTheyConnectTo) {
  // Codes 0xB3 to 0xDA make 40 entries. This stops the test if a row is lost from the table, but
  // it compares only the count, not the codes.
  ASSERT_EQ(std::size(kBoxGlyphs), 0xDAu - 0xB3u + 1);
  for (const BoxGlyph& box : kBoxGlyphs) {
    SCOPED_TRACE("glyph " + Hex(box.code));
    const int code = box.code;
    const std::vector<int> lanes = StrokeColumns(Stronger(box.up, box.down));
    const std::vector<int> rails = StrokeRows(Stronger(box.left, box.right));
    const std::uint8_t lane_bits = ColumnBits(Stronger(box.up, box.down));

    // The edge pixels are exactly the strokes that leave the cell there.
    EXPECT_EQ(Row(code, 0), ColumnBits(box.up)) << "top edge";
    EXPECT_EQ(Row(code, 11), ColumnBits(box.down)) << "bottom edge";
    for (int row = 0; row < kGlyphRows; ++row) {
      EXPECT_EQ(Pixel(code, row, 0), Contains(StrokeRows(box.left), row))
          << "left edge row " << row;
      EXPECT_EQ(Pixel(code, row, 7), Contains(StrokeRows(box.right), row))
          << "right edge row " << row;
    }

    // Away from the horizontal rails only the vertical lanes are drawn, and away
    // from the lanes only the rails.
    for (int row = 0; row < kGlyphRows; ++row) {
      if (!Contains(rails, row)) {
        EXPECT_EQ(Row(code, row) & ~lane_bits, 0) << "row " << row;
      }
      // The same rule taken pixel by pixel, so that a failure names the column as well as the row.
      for (int col = 0; col < 8; ++col) {
        if (!Contains(lanes, col) && Pixel(code, row, col)) {
          EXPECT_TRUE(Contains(rails, row)) << "stray pixel at row " << row << " column " << col;
        }
      }
    }

    // Each line of an arm runs unbroken from its edge to the strokes crossing
    // it: to the nearer crossing line where the corner on its side is closed by
    // another arm, else on to the farther one, which it meets as the outer line.
    const int first_rail = rails.empty() ? 11 : rails.front();
    // The fallbacks keep front() and back() from being called on an empty vector, which is
    // undefined. Glyphs without a crossing stroke are then handled by the empty() tests below.
    const int last_rail = rails.empty() ? 0 : rails.back();
    const int first_lane = lanes.empty() ? 7 : lanes.front();
    const int last_lane = lanes.empty() ? 0 : lanes.back();
    // Each line of a double arm has a corner of its own, left of column 4 or right of it, so only
    // the arm on that side matters. A single arm borders both corners and counts as closed only
    // when both sides have arms. In 0xC9 the down arm's columns 2 and 3 are open on the left and
    // run up to row 4, while columns 5 and 6 are closed by the right arm and need only reach row
    // 6.
    const auto lane_side_closed = [&](Stroke arm, int col) {
      if (arm == kDouble) return col < 4 ? box.left != kNone : box.right != kNone;
      return box.left != kNone && box.right != kNone;
    };
    // The same test turned a quarter: the line in row 4 belongs to the upper corner and the one in
    // row 6 to the lower.
    const auto rail_side_closed = [&](Stroke arm, int row) {
      if (arm == kDouble) return row < 5 ? box.up != kNone : box.down != kNone;
      return box.up != kNone && box.down != kNone;
    };
    for (int col : StrokeColumns(box.up)) {
      // Coming from the top, the first rail is the nearer one. With no rails the stroke must run
      // through the whole cell, as in 0xB3.
      const int end = rails.empty() ? 11 : lane_side_closed(box.up, col) ? first_rail : last_rail;
      for (int row = 0; row <= end; ++row) {
        EXPECT_TRUE(Pixel(code, row, col)) << "up arm row " << row << " column " << col;
      }
    }
    for (int col : StrokeColumns(box.down)) {
      // Coming from the bottom, the order is reversed: the last rail is the nearer one and the
      // first the farther.
      const int end = rails.empty() ? 0 : lane_side_closed(box.down, col) ? last_rail : first_rail;
      for (int row = end; row < kGlyphRows; ++row) {
        EXPECT_TRUE(Pixel(code, row, col)) << "down arm row " << row << " column " << col;
      }
    }
    for (int row : StrokeRows(box.left)) {
      const int end = lanes.empty() ? 7 : rail_side_closed(box.left, row) ? first_lane : last_lane;
      for (int col = 0; col <= end; ++col) {
        EXPECT_TRUE(Pixel(code, row, col)) << "left arm row " << row << " column " << col;
      }
    }
    for (int row : StrokeRows(box.right)) {
      const int end = lanes.empty() ? 0 : rail_side_closed(box.right, row) ? last_lane : first_lane;
      for (int col = end; col < 8; ++col) {
        EXPECT_TRUE(Pixel(code, row, col)) << "right arm row " << row << " column " << col;
      }
    }

    // A side without an arm stays empty beyond the crossing strokes.
    for (int row = 0; row < kGlyphRows; ++row) {
      // Without rails nothing counts as beyond them, hence the empty() checks. For 0xC4, with its
      // single rail in row 6 and no vertical arms, rows 0 to 5 and 7 to 11 must be blank.
      const bool above = row < first_rail && !rails.empty();
      const bool below = row > last_rail && !rails.empty();
      if ((above && box.up == kNone) || (below && box.down == kNone)) {
        EXPECT_EQ(Row(code, row), 0) << "row " << row << " beyond the rails";
      }
      for (int col = 0; col < 8; ++col) {
        const bool left_of = col < first_lane && !lanes.empty();
        const bool right_of = col > last_lane && !lanes.empty();
        if ((left_of && box.left == kNone) || (right_of && box.right == kNone)) {
          EXPECT_FALSE(Pixel(code, row, col)) << "row " << row << " column " << col;
        }
      }
    }
  }
}

TEST(GlyphTableTest, BoxStrokesJoinWithoutLooseEndsAndKeepDoubleChannelsOpen) {
  for (const BoxGlyph& box : kBoxGlyphs) {
    SCOPED_TRACE("glyph " + Hex(box.code));
    const int code = box.code;
    const Stroke vertical = Stronger(box.up, box.down);
    const Stroke horizontal = Stronger(box.left, box.right);

    // The gap between a double stroke's two lines stays clear from the edge to
    // the middle of the cell, or to the single stroke that crosses it.
    if (box.up == kDouble) {
      for (int row = 0; row <= 5; ++row) EXPECT_FALSE(Pixel(code, row, 4)) << "up channel";
    }
    if (box.down == kDouble) {
      // A single horizontal stroke crosses the gap in row 6, so the check starts below it.
      // Otherwise it starts at row 5, because row 4 may hold the outer line of a corner, as in
      // 0xC9.
      for (int row = horizontal == kSingle ? 7 : 5; row < kGlyphRows; ++row) {
        EXPECT_FALSE(Pixel(code, row, 4)) << "down channel row " << row;
      }
    }
    if (box.left == kDouble) {
      // A single vertical stroke occupies columns 3 and 4, so the channel is checked only up to
      // column 2. In the other cases it must be clear to the middle.
      for (int col = 0; col <= (vertical == kSingle ? 2 : 4); ++col) {
        EXPECT_FALSE(Pixel(code, 5, col)) << "left channel column " << col;
      }
    }
    if (box.right == kDouble) {
      for (int col = vertical == kSingle ? 5 : 4; col < 8; ++col) {
        EXPECT_FALSE(Pixel(code, 5, col)) << "right channel column " << col;
      }
    }

    // Label the 4-connected pieces of the glyph.
    std::array<std::array<int, 8>, kGlyphRows> piece{};
    int pieces = 0;
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (!Pixel(code, row, col) || piece[row][col] != 0) continue;
        ++pieces;
        // Flood fill with an explicit stack. Only side-by-side neighbours join, so pixels that
        // touch at a corner stay separate pieces.
        std::vector<std::pair<int, int>> pending = {{row, col}};
        // Marked when pushed, not when popped, so that no pixel enters the stack twice.
        piece[row][col] = pieces;
        while (!pending.empty()) {
          const auto [r, c] = pending.back();
          pending.pop_back();
          const std::pair<int, int> neighbours[] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
          for (const auto& [nr, nc] : neighbours) {
            // The bounds check has to come first: a row or column outside the cell would index
            // outside piece and could read a neighbouring glyph's bytes.
            if (nr < 0 || nr >= kGlyphRows || nc < 0 || nc >= 8) continue;
            if (!Pixel(code, nr, nc) || piece[nr][nc] != 0) continue;
            piece[nr][nc] = pieces;
            pending.push_back({nr, nc});
          }
        }
      }
    }

    // Every piece links at least two of the places where strokes leave the
    // cell: a piece touching one or none is a loose end or a stray blot.
    std::vector<int> openings(pieces + 1, 0);
    const auto open_at = [&](int row, int col) {
      if (Pixel(code, row, col)) ++openings[piece[row][col]];
    };
    // Takes one column from each two-pixel line, since counting both would score a single exit
    // twice and hide a loose end. In a sound 0xBA the line at column 2 scores once in row 0 and
    // once in row 11, which makes the required two.
    const std::vector<int> up_lines =
        box.up == kDouble ? std::vector<int>{2, 5} : StrokeColumns(box.up);
    const std::vector<int> down_lines =
        box.down == kDouble ? std::vector<int>{2, 5} : StrokeColumns(box.down);
    if (box.up != kNone) {
      open_at(0, up_lines.front());
      if (box.up == kDouble) open_at(0, up_lines.back());
    }
    if (box.down != kNone) {
      open_at(11, down_lines.front());
      if (box.down == kDouble) open_at(11, down_lines.back());
    }
    // These lines are one pixel high, so each row is one opening and needs no thinning out.
    for (int row : StrokeRows(box.left)) open_at(row, 0);
    for (int row : StrokeRows(box.right)) open_at(row, 7);
    for (int label = 1; label <= pieces; ++label) {
      EXPECT_GE(openings[label], 2) << "piece " << label << " of " << pieces << " is a loose end";
    }
  }
}

TEST(GlyphTableTest, BlocksFillTheirPartOfTheCell) {
  struct Block {
    int code;
    int first_row, last_row;
    std::uint8_t bits;
  };
  // The halves complement each other: 0xDF ends at row 5 where 0xDC begins at row 6, and 0xDD and
  // 0xDE split the columns four and four.
  const Block kBlocks[] = {
      {0xDB, 0, 11, 0xFF}, {0xDC, 6, 11, 0xFF}, {0xDD, 0, 11, 0xF0},
      {0xDE, 0, 11, 0x0F}, {0xDF, 0, 5, 0xFF},
  };
  for (const Block& block : kBlocks) {
    for (int row = 0; row < kGlyphRows; ++row) {
      const bool inside = row >= block.first_row && row <= block.last_row;
      EXPECT_EQ(Row(block.code, row), inside ? block.bits : 0)
          << "glyph " << Hex(block.code) << " row " << row;
    }
  }
}

TEST(GlyphTableTest, ShadesTileSeamlesslyAndDarkenInOrder) {
  // Carries the pixel count of the previous shade, so the codes below must stay listed from light
  // to dark.
  int lighter = 0;
  for (int code : {0xB0, 0xB1, 0xB2}) {
    int pixels = 0;
    for (int row = 0; row < kGlyphRows; ++row) {
      const std::uint8_t bits = Row(code, row);
      EXPECT_NE(bits, 0) << "glyph " << Hex(code) << " row " << row;
      // Equal halves mean the pattern repeats every four columns, as in 0x55, and so continues
      // into the next cell sideways.
      EXPECT_EQ(bits >> 4, bits & 0x0F)
          << "glyph " << Hex(code) << " row " << row << " does not repeat across the cell";
      // The pattern has a period of two rows and the cell an even number of them, so the cell
      // below starts in step.
      EXPECT_EQ(bits, Row(code, row % 2))
          << "glyph " << Hex(code) << " row " << row << " breaks the two-row pattern";
      pixels += std::popcount(bits);
    }
    EXPECT_GT(pixels, lighter) << "glyph " << Hex(code);
    lighter = pixels;
  }
  EXPECT_LT(lighter, 8 * kGlyphRows) << "the dark shade is not solid";
}

TEST(GlyphTableTest, PairedGlyphsFitTogether) {
  // The inverse bullet and inverse circle are the negatives of the plain ones.
  struct Negative {
    int plain, inverse;
    int first_row, last_row;
  };
  // The second pair is compared only in rows 1 to 10. Neither of its codes is a cell filler, so
  // row 11 must be blank in both and cannot be a negative.
  const Negative kNegatives[] = {{0x07, 0x08, 0, 11}, {0x09, 0x0A, 1, 10}};
  for (const Negative& pair : kNegatives) {
    for (int row = pair.first_row; row <= pair.last_row; ++row) {
      // The cast is needed because ~ works on a promoted int: ~0x00 would be -1 and never equal
      // the byte 0xFF.
      EXPECT_EQ(Row(pair.inverse, row), static_cast<std::uint8_t>(~Row(pair.plain, row)))
          << "glyph " << Hex(pair.inverse) << " row " << row;
    }
  }
  // The two halves of the integral sign stack into one unbroken stroke.
  EXPECT_NE(Row(0xF4, 11), 0);
  // Row 11 of the upper half touches row 0 of the lower one. Equality alone would also hold for
  // two blank rows, which is why the upper one is first required to be non-zero.
  EXPECT_EQ(Row(0xF4, 11), Row(0xF5, 0));
}

}  // namespace
}  // namespace tesseral

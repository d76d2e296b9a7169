#include "tesseral/text/text.h"

#include <algorithm>
#include <cstring>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/platform/planar_display.h"
#include "tesseral/text/glyph_table.h"

namespace tesseral {

namespace {

// How many of `count` characters from x have cells that start on the screen. Those after
// draw nothing, and stopping there keeps x + 8 * i from wrapping at 16 bits onto the left
// of the screen, however long the text.
int VisibleCount(std::int16_t x, int count) {
  constexpr int kLastColumn = platform::kScreenWidth - 1;
  if (x > kLastColumn) return 0;
  return std::min(count, (kLastColumn - x) / 8 + 1);
}

const std::uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Draws the cells of `count` characters from x, each cell's plane passes as they would be
// made one cell at a time, and then each row of all the cells as one span of bytes a plane:
// the cells' bits are gathered into the bytes they fall in, and a byte takes the bits of the
// cells' pixels that are on the screen (all of them opaque, or the glyph's set pixels).
void DrawCells(const std::uint8_t* chars, int count, std::int16_t x, std::int16_t y, bool opaque,
               int foreground, int background) {
  platform::PlanarDisplay& display = Current().display;
  display.RepeatPlanePasses(count);
  // The cells whose columns reach the screen: x + 8 * i from -7 to 639.
  int first = 0;
  if (x < -7) first = -x / 8;  // the first i with x + 8 * i >= -7
  if (x > kScreenMaxX) return;
  const int last = std::min(count - 1, (kScreenMaxX - x) / 8);
  if (last < first) return;
  const int startX = x + 8 * first;
  const int byteColumn = startX >= 0 ? startX / 8 : -1;  // where cell `first` starts
  const int shift = startX - 8 * byteColumn;
  const int cells = last - first + 1;

  constexpr int kMaxBytes = platform::kBytesPerRow + 2;
  // Byte i of the arrays is byte column byteColumn + i; those off the screen are not written.
  std::uint8_t masks[kMaxBytes];
  std::uint8_t ink[kMaxBytes];
  const int spanBytes = cells + (shift != 0 ? 1 : 0);
  const int lo = byteColumn < 0 ? 1 : 0;
  const int hi = std::min(spanBytes, platform::kBytesPerRow - byteColumn);  // past the last
  // Per cell: its glyph and its columns on the screen (bit 7 is the cell's column 0).
  const std::uint8_t* glyphs[kMaxBytes];
  std::uint8_t visible[kMaxBytes];
  for (int i = 0; i < cells; ++i) {
    const int cx = startX + 8 * i;
    std::uint8_t v = 0xFF;
    if (cx < 0) v = static_cast<std::uint8_t>(0xFF >> -cx);
    if (cx + 7 > kScreenMaxX) v &= static_cast<std::uint8_t>(0xFF << (cx + 7 - kScreenMaxX));
    visible[i] = v;
    glyphs[i] = GetGlyph(chars[first + i]);
  }
  // Opaque cells write every visible pixel: the same masks on every row.
  if (opaque) {
    std::memset(masks, 0, static_cast<std::size_t>(spanBytes));
    for (int i = 0; i < cells; ++i) {
      masks[i] |= static_cast<std::uint8_t>(visible[i] >> shift);
      if (shift != 0) masks[i + 1] |= static_cast<std::uint8_t>(visible[i] << (8 - shift));
    }
  }
  // Transparent cells write their glyphs' set pixels alone, in the foreground colour.
  const std::uint8_t* const written = opaque ? masks : ink;
  for (int row = 0; row < kGlyphRows; ++row) {
    const int py = y + row;
    if (!OnScreen(0, py)) continue;
    // The row's visible set glyph pixels, byte i the right part of cell i and the spill of
    // cell i - 1.
    if (shift == 0) {
      for (int i = 0; i < cells; ++i) ink[i] = glyphs[i][row] & visible[i];
    } else {
      unsigned spill = 0;  // of the cell before, kept in a register
      for (int i = 0; i < cells; ++i) {
        const unsigned g = glyphs[i][row] & visible[i];
        ink[i] = static_cast<std::uint8_t>(spill | (g >> shift));
        spill = (g << (8 - shift)) & 0xFFu;
      }
      ink[cells] = static_cast<std::uint8_t>(spill);
    }
    int from = lo, to = hi;
    while (from < to && written[from] == 0) ++from;
    while (to > from && written[to - 1] == 0) --to;
    if (from == to) continue;
    display.WriteRowInk(py, byteColumn + from, to - from, written + from, ink + from, foreground,
                        background);
  }
}

}  // namespace

const std::uint8_t* GetGlyph(int code) {
  return GlyphTable.data() + kGlyphBytes * (code & 0xFF);
}

void DrawGlyph(int code, std::int16_t x, std::int16_t y, std::int16_t colour) {
  const auto c = static_cast<std::uint8_t>(code);
  DrawCells(&c, 1, x, y, false, colour, 0);
}

void DrawGlyphOpaque(int code, std::int16_t x, std::int16_t y, std::int16_t foreground,
                     std::int16_t background) {
  const auto c = static_cast<std::uint8_t>(code);
  DrawCells(&c, 1, x, y, true, foreground, background);
}

void DrawChars(const std::uint8_t* chars, int count, std::int16_t x, std::int16_t y,
               std::int16_t colour) {
  DrawCells(chars, VisibleCount(x, count), x, y, false, colour, 0);
}

void DrawCharsOpaque(const std::uint8_t* chars, int count, std::int16_t x, std::int16_t y,
                     std::int16_t foreground, std::int16_t background) {
  DrawCells(chars, VisibleCount(x, count), x, y, true, foreground, background);
}

void DrawText(std::string_view text, std::int16_t x, std::int16_t y, std::int16_t colour) {
  DrawChars(Bytes(text), static_cast<int>(text.size()), x, y, colour);
}

void DrawTextOpaque(std::string_view text, std::int16_t x, std::int16_t y, std::int16_t foreground,
                    std::int16_t background) {
  DrawCharsOpaque(Bytes(text), static_cast<int>(text.size()), x, y, foreground, background);
}

}  // namespace tesseral

#include "tesseral/text/text.h"

#include <algorithm>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/gfx/plane_pass.h"
#include "tesseral/platform/planar_display.h"
#include "tesseral/text/glyph_table.h"

namespace tesseral {

namespace {

std::int16_t Offset(std::int16_t base, int delta) {
  return static_cast<std::int16_t>(base + delta);
}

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

// Where a cell's 8 columns fall in the plane's bytes: each row of the cell is one or two
// bytes, written with the bits of the cell's pixels that are on the screen.
class CellBytes {
 public:
  explicit CellBytes(std::int16_t x) {
    for (int col = 0; col < 8; ++col) {
      if (OnScreen(Offset(x, col), 0)) visible_ |= static_cast<std::uint8_t>(0x80 >> col);
    }
    byteColumn_ = x >= 0 ? x / 8 : (x - 7) / 8;  // rounded down
    shift_ = x - 8 * byteColumn_;
  }
  bool Visible() const { return visible_ != 0; }
  // Pixel `col` of the row takes bit 7 - col of `bits` where bit 7 - col of `mask` is set.
  void WriteRow(platform::PlanarDisplay& display, int py, std::uint8_t mask,
                std::uint8_t bits) const {
    mask &= visible_;
    if (mask == 0) return;
    // A mask bit in a byte means that byte is on the screen.
    const auto firstMask = static_cast<std::uint8_t>(mask >> shift_);
    if (firstMask != 0) {
      display.WriteRowBits(py, byteColumn_, firstMask, static_cast<std::uint8_t>(bits >> shift_));
    }
    if (shift_ == 0) return;
    const auto secondMask = static_cast<std::uint8_t>(mask << (8 - shift_));
    if (secondMask != 0) {
      display.WriteRowBits(py, byteColumn_ + 1, secondMask,
                           static_cast<std::uint8_t>(bits << (8 - shift_)));
    }
  }

 private:
  std::uint8_t visible_ = 0;  // bit 7 is column 0
  int byteColumn_ = 0;
  int shift_ = 0;
};

}  // namespace

const std::uint8_t* GetGlyph(int code) {
  return GlyphTable.data() + kGlyphBytes * (code & 0xFF);
}

// Byte-wise, the same bits as the glyph's set pixels written one by one.
void DrawGlyph(int code, std::int16_t x, std::int16_t y, std::int16_t colour) {
  const CellBytes cell(x);
  platform::PlanarDisplay& display = Current().display;
  PlanePasses(display, [&](int mask) {
    // A copy of its own, which no write to the planes can be taken to change.
    const CellBytes c = cell;
    if (!c.Visible()) return;
    const std::uint8_t* glyph = GetGlyph(code);
    const std::uint8_t ink = (colour & mask) ? 0xFF : 0x00;
    for (int row = 0; row < kGlyphRows; ++row) {
      const int py = Offset(y, row);
      if (OnScreen(0, py)) c.WriteRow(display, py, glyph[row], ink);
    }
  });
}

void DrawGlyphOpaque(int code, std::int16_t x, std::int16_t y, std::int16_t foreground,
                     std::int16_t background) {
  const CellBytes cell(x);
  platform::PlanarDisplay& display = Current().display;
  PlanePasses(display, [&](int mask) {
    const CellBytes c = cell;  // as in DrawGlyph
    if (!c.Visible()) return;
    const std::uint8_t* glyph = GetGlyph(code);
    const std::uint8_t fore = (foreground & mask) ? 0xFF : 0x00;
    const std::uint8_t back = (background & mask) ? 0xFF : 0x00;
    for (int row = 0; row < kGlyphRows; ++row) {
      const int py = Offset(y, row);
      if (!OnScreen(0, py)) continue;
      c.WriteRow(display, py, 0xFF,
                 static_cast<std::uint8_t>((glyph[row] & fore) | (~glyph[row] & back)));
    }
  });
}

void DrawChars(const std::uint8_t* chars, int count, std::int16_t x, std::int16_t y,
               std::int16_t colour) {
  const int visible = VisibleCount(x, count);
  for (int i = 0; i < visible; ++i) DrawGlyph(chars[i], Offset(x, 8 * i), y, colour);
}

void DrawCharsOpaque(const std::uint8_t* chars, int count, std::int16_t x, std::int16_t y,
                     std::int16_t foreground, std::int16_t background) {
  const int visible = VisibleCount(x, count);
  for (int i = 0; i < visible; ++i) {
    DrawGlyphOpaque(chars[i], Offset(x, 8 * i), y, foreground, background);
  }
}

void DrawText(std::string_view text, std::int16_t x, std::int16_t y, std::int16_t colour) {
  DrawChars(Bytes(text), static_cast<int>(text.size()), x, y, colour);
}

void DrawTextOpaque(std::string_view text, std::int16_t x, std::int16_t y, std::int16_t foreground,
                    std::int16_t background) {
  DrawCharsOpaque(Bytes(text), static_cast<int>(text.size()), x, y, foreground, background);
}

}  // namespace tesseral

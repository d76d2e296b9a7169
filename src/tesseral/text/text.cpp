#include "tesseral/text/text.h"

#include <algorithm>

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

}  // namespace

const std::uint8_t* GetGlyph(int code) {
  return GlyphTable.data() + kGlyphBytes * (code & 0xFF);
}

void DrawGlyph(int code, std::int16_t x, std::int16_t y, std::int16_t colour) {
  PlanePasses([&](int mask) {
    const std::uint8_t* glyph = GetGlyph(code);
    for (int row = 0; row < kGlyphRows; ++row) {
      const std::uint8_t bits = glyph[row];
      if (bits == 0) continue;
      for (int col = 0; col < 8; ++col) {
        if (bits & (0x80 >> col)) SetPlaneBit(Offset(x, col), Offset(y, row), colour, mask);
      }
    }
  });
}

void DrawGlyphOpaque(int code, std::int16_t x, std::int16_t y, std::int16_t foreground,
                     std::int16_t background) {
  PlanePasses([&](int mask) {
    const std::uint8_t* glyph = GetGlyph(code);
    for (int row = 0; row < kGlyphRows; ++row) {
      for (int col = 0; col < 8; ++col) {
        const bool set = glyph[row] & (0x80 >> col);
        SetPlaneBit(Offset(x, col), Offset(y, row), set ? foreground : background, mask);
      }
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

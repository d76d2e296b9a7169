#include "tesseral/text/text.h"

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/gfx/plane_pass.h"
#include "tesseral/text/glyph_table.h"

namespace tesseral {

namespace {

std::int16_t Offset(std::int16_t base, int delta) {
  return static_cast<std::int16_t>(base + delta);
}

const std::uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

}  // namespace

const std::uint8_t* GetGlyph(int code) {
  return GlyphTable.data() + kGlyphBytes * (code & 0xFF);
}

void DrawGlyph(int code, std::int16_t x, std::int16_t y, std::int16_t colour) {
  platform::PlanarDisplay& display = Current().display;
  PlanePasses(display, [&](int mask) {
    const std::uint8_t* glyph = GetGlyph(code);
    for (int row = 0; row < kGlyphRows; ++row) {
      const std::uint8_t bits = glyph[row];
      if (bits == 0) continue;
      for (int col = 0; col < 8; ++col) {
        if (bits & (0x80 >> col)) {
          SetPlaneBitOn(display, Offset(x, col), Offset(y, row), colour, mask);
        }
      }
    }
  });
}

// Each row of the cell is one or two bytes of the plane, written with the bits of the cell's
// pixels that are on the screen; the same bits as pixel by pixel.
void DrawGlyphOpaque(int code, std::int16_t x, std::int16_t y, std::int16_t foreground,
                     std::int16_t background) {
  // Columns of the cell on the screen (bit 7 is column 0), and where the cell's bytes are.
  std::uint8_t visible = 0;
  for (int col = 0; col < 8; ++col) {
    if (OnScreen(Offset(x, col), 0)) visible |= static_cast<std::uint8_t>(0x80 >> col);
  }
  const int byteColumn = x >= 0 ? x / 8 : (x - 7) / 8;  // rounded down
  const int shift = x - 8 * byteColumn;
  platform::PlanarDisplay& display = Current().display;
  PlanePasses(display, [&](int mask) {
    if (visible == 0) return;
    const std::uint8_t* glyph = GetGlyph(code);
    const std::uint8_t fore = (foreground & mask) ? 0xFF : 0x00;
    const std::uint8_t back = (background & mask) ? 0xFF : 0x00;
    for (int row = 0; row < kGlyphRows; ++row) {
      const int py = Offset(y, row);
      if (!OnScreen(0, py)) continue;
      const auto bits = static_cast<std::uint8_t>((glyph[row] & fore) | (~glyph[row] & back));
      const int base = py * platform::kBytesPerRow + byteColumn;
      const auto firstMask = static_cast<std::uint8_t>(visible >> shift);
      if (firstMask != 0) {
        display.WritePlaneBits(static_cast<std::uint16_t>(base), firstMask,
                               static_cast<std::uint8_t>(bits >> shift));
      }
      if (shift != 0) {
        const auto secondMask = static_cast<std::uint8_t>(visible << (8 - shift));
        if (secondMask != 0) {
          display.WritePlaneBits(static_cast<std::uint16_t>(base + 1), secondMask,
                                 static_cast<std::uint8_t>(bits << (8 - shift)));
        }
      }
    }
  });
}

void DrawChars(const std::uint8_t* chars, int count, std::int16_t x, std::int16_t y,
               std::int16_t colour) {
  for (int i = 0; i < count; ++i) DrawGlyph(chars[i], Offset(x, 8 * i), y, colour);
}

void DrawCharsOpaque(const std::uint8_t* chars, int count, std::int16_t x, std::int16_t y,
                     std::int16_t foreground, std::int16_t background) {
  for (int i = 0; i < count; ++i) {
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

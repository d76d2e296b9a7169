// The built-in 8x12 font: 256 glyphs of code page 437, 13 bytes each.
//
// Byte r of a glyph (r = 0..12) is pixel row r, top to bottom; bit 7 is the
// leftmost pixel. Byte 12 is always 0 and is never drawn.
#pragma once

#include <array>
#include <cstdint>

namespace tesseral {

inline constexpr int kGlyphBytes = 13;
inline constexpr int kGlyphRows = 12;
inline constexpr int kGlyphCount = 256;

extern const std::array<std::uint8_t, kGlyphBytes * kGlyphCount> GlyphTable;

}  // namespace tesseral

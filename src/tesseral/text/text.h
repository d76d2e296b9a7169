// Text in the built-in 8x12 font, on one line, 8 pixels a character.
//
// No character is special: a carriage return, a tab or code 0 is drawn as its glyph and
// advances like any other. Text is a byte string, codes 0..255.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesseral {

// The size of a character's cell.
inline constexpr int kCharWidth = 8;
inline constexpr int kCharHeight = 12;

// Only the glyphs' set pixels, in colour; the rest of each cell shows through.
void DrawText(std::string_view text, std::int16_t x, std::int16_t y, std::int16_t colour);
// Every pixel of each 8x12 cell: foreground on the glyph, background elsewhere.
void DrawTextOpaque(std::string_view text, std::int16_t x, std::int16_t y, std::int16_t foreground,
                    std::int16_t background);

// The same for a run of characters given by its start and count.
void DrawChars(const std::uint8_t* chars, int count, std::int16_t x, std::int16_t y,
               std::int16_t colour);
void DrawCharsOpaque(const std::uint8_t* chars, int count, std::int16_t x, std::int16_t y,
                     std::int16_t foreground, std::int16_t background);

// One character cell.
const std::uint8_t* GetGlyph(int code);  // the low 8 bits of code choose the glyph
void DrawGlyph(int code, std::int16_t x, std::int16_t y, std::int16_t colour);
void DrawGlyphOpaque(int code, std::int16_t x, std::int16_t y, std::int16_t foreground,
                     std::int16_t background);

}  // namespace tesseral

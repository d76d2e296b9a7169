// The PC's characters (code page 437, the code page of the built-in font) and Unicode: UTF-8
// decoded a character at a time, a character found in the code page, and the code page
// written as UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tesseral::hosts {

inline constexpr char32_t kBadCodePoint = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at `at`, moving past it; kBadCodePoint for a malformed one.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

// The code page's character for a code point: itself below 0x80, else from the upper half;
// empty when the code page lacks it.
std::optional<std::uint8_t> CodePageCharacter(char32_t code);

// The control code (1..31, 127) whose glyph the font draws as this character (U+263A is 1,
// U+2302 is 127); empty for any other character.
std::optional<std::uint8_t> ControlCodeDrawnAs(char32_t code);

// The PC's characters as UTF-8, for a console that shows Unicode; codes below 0x80 stay as
// they are.
std::string Utf8FromCodePage(std::string_view codes);

}  // namespace tesseral::hosts

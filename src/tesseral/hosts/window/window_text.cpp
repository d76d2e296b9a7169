/*
 * Decodes the text one code point at a time and keeps what CodePageCharacter can map, so the
 * result may be shorter or empty.
 */
#include "tesseral/hosts/window/window_text.h"

namespace tesseral::hosts {

std::vector<std::uint8_t> CodePageFromUtf8(std::string_view text) {
  std::vector<std::uint8_t> codes;
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t code = NextCodePoint(text, at);
    if (code < 0x20 || code == 0x7F || code == kBadCodePoint) continue;
    if (const auto c = CodePageCharacter(code)) codes.push_back(*c);
  }
  return codes;
}

}  // namespace tesseral::hosts

// Text that a desktop keyboard layout typed (UTF-8), as the PC's characters (code page 437,
// the code page of the built-in font), and the PC's characters back as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tesseral/hosts/common/code_page.h"  // Utf8FromCodePage

namespace tesseral::hosts {

// The code page 437 characters of the text, printable ones only: control codes, characters
// the code page lacks and malformed UTF-8 are left out.
std::vector<std::uint8_t> CodePageFromUtf8(std::string_view text);

}  // namespace tesseral::hosts

// Keys as the BIOS keyboard service puts them in the buffer: character code and scan code,
// by the names of keys:: (widgets/key_codes.h), all made from the one key table.
#pragma once

#include "tesseral/platform/key_table.h"
#include "tesseral/platform/keyboard.h"

namespace tesseral::testing::key {

using platform::KeyStroke;
using namespace platform::keystroke;

// The letters by their older names.
inline constexpr KeyStroke kLetterA = kA;
inline constexpr KeyStroke kLetterQ = kQ;
inline constexpr KeyStroke kLetterX = kX;

}  // namespace tesseral::testing::key

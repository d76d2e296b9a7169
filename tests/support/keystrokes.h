// Keys as the BIOS keyboard service puts them in the buffer: character code and scan code.
// The names are those of keys:: (widgets/key_codes.h), made from the same key table.
#pragma once

#include "tesseral/platform/key_table.h"
#include "tesseral/platform/keyboard.h"

namespace tesseral::testing::key {

using platform::KeyStroke;

#define TESSERAL_KEY_STROKES_OF(id, scan, plain, shift, ctrl, alt, ...) \
  TESSERAL_KEY_NAMES_OF_ROW(KeyStroke, platform::StrokeOf, id, plain, shift, ctrl, alt)
#define TESSERAL_NO_KEY_STROKES(...)
TESSERAL_PC_KEYS(TESSERAL_KEY_STROKES_OF, TESSERAL_NO_KEY_STROKES)
#undef TESSERAL_KEY_STROKES_OF
#undef TESSERAL_NO_KEY_STROKES

// The letters by their older names.
inline constexpr KeyStroke kLetterA = kA;
inline constexpr KeyStroke kLetterQ = kQ;
inline constexpr KeyStroke kLetterX = kX;

}  // namespace tesseral::testing::key

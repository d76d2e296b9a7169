// Keys as the BIOS keyboard service puts them in the buffer: character code and scan code.
#pragma once

#include "tesseral/platform/keyboard.h"

namespace tesseral::testing::key {

using platform::KeyStroke;

// Builds key strokes that tests can push into the emulated keyboard, each pairing a character byte
// with a scan byte. Keys without a character carry 0 in the first, so only the scan byte tells
// them apart. Code must look at both: kAltX and kLetterX share 0x2D and differ only in the
// character.
inline constexpr KeyStroke kEnter{13, 0x1C};
inline constexpr KeyStroke kEscape{27, 0x01};
inline constexpr KeyStroke kSpace{32, 0x39};
inline constexpr KeyStroke kHome{0, 0x47};
inline constexpr KeyStroke kUp{0, 0x48};
inline constexpr KeyStroke kPageUp{0, 0x49};
inline constexpr KeyStroke kLeft{0, 0x4B};
inline constexpr KeyStroke kRight{0, 0x4D};
inline constexpr KeyStroke kEnd{0, 0x4F};
inline constexpr KeyStroke kDown{0, 0x50};
inline constexpr KeyStroke kPageDown{0, 0x51};
inline constexpr KeyStroke kAltA{0, 0x1E};
inline constexpr KeyStroke kAltB{0, 0x30};
inline constexpr KeyStroke kAltC{0, 0x2E};
inline constexpr KeyStroke kAltM{0, 0x32};
inline constexpr KeyStroke kAltX{0, 0x2D};
inline constexpr KeyStroke kAltF4{0, 107};
inline constexpr KeyStroke kLetterA{'a', 0x1E};
inline constexpr KeyStroke kLetterQ{'q', 0x10};
inline constexpr KeyStroke kLetterX{'x', 0x2D};

}  // namespace tesseral::testing::key

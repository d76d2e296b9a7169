// The PC keyboard's keys by their physical place, as the hosts' platforms name them: the
// PC scan code (set 1) of every key and whether it types a character.
//
// A physical key has a USB HID usage (the number SDL's scancodes are) and, in a web page, a
// KeyboardEvent `code` ("KeyA", "ArrowUp", "Numpad7"); both name the place whatever the
// layout. Both are columns of the one key table (platform/key_table.h), so every host
// reports a key with the same scan code.
#pragma once

#include <cstdint>
#include <string_view>

#include "tesseral/platform/key_table.h"

namespace tesseral::hosts {

// What a key press yields besides its scan code.
using KeyTyping = platform::KeyTyping;

// A host's key as the PC keyboard's: its physical scan code and whether it types.
struct PcKey {
  std::uint8_t scan = 0;  // 0: the key has no place on a PC keyboard
  KeyTyping typing = KeyTyping::kNone;
};

// Scan 0 for keys a PC keyboard lacks.
PcKey PcKeyOfUsage(int usage);
PcKey PcKeyOfCode(std::string_view code);

}  // namespace tesseral::hosts

// The PC keyboard's keys by their physical place, as the hosts' platforms name them: the
// PC scan code (set 1) of every key and whether it types a character.
//
// A physical key has a USB HID usage (the number SDL's scancodes are) and, in a web page, a
// KeyboardEvent `code` ("KeyA", "ArrowUp", "Numpad7"); both name the place whatever the
// layout. One table holds them all, so every host reports a key with the same scan code.
#pragma once

#include <string_view>

#include "hosts/window_keys.h"

namespace tesseral::hosts {

// Scan 0 for keys a PC keyboard lacks.
PcKey PcKeyOfUsage(int usage);
PcKey PcKeyOfCode(std::string_view code);

}  // namespace tesseral::hosts

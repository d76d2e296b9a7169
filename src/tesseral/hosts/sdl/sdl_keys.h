// SDL's keys as the PC keyboard's: the physical scan code (set 1) of every key, whether it
// types a character, and the modifier state as the BIOS shift-state byte.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

#include "tesseral/hosts/common/bios_keys.h"
#include "tesseral/hosts/window/window_keys.h"

namespace tesseral::hosts {

PcKey PcKeyOf(SDL_Scancode code);

// Shift, Ctrl and Alt as the BIOS counts them. AltGr (SDL's mode key) is not Alt: it types.
KeyModifiers ModifiersOf(std::uint16_t sdlMod);

// The shift-state byte for SDL's modifier state, with the Insert toggle of the BIOS.
std::uint8_t ShiftStateOf(std::uint16_t sdlMod, bool insertOn);

}  // namespace tesseral::hosts

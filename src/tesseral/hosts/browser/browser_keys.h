// The browser's keys as the PC keyboard's.
//
// A KeyboardEvent names the physical key in `code` ("KeyA", "ArrowUp", "Numpad7"), whatever
// the layout, and what it typed in `key` ("a", "@", or a name such as "Enter"). The code
// gives the PC scan code (PcKeyOfCode, pc_keys.h); the typed character, when there is one,
// goes with it through KeyPairing as a window host's text does. Standard library only, so
// that it is tested without a browser.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tesseral/hosts/common/pc_keys.h"
#include "tesseral/hosts/window/window_keys.h"

namespace tesseral::hosts {

// The character a KeyboardEvent's `key` typed, as code page 437; empty when `key` names a
// key rather than being its character ("Enter", "Shift", "Dead", "F1").
std::vector<std::uint8_t> TypedByKey(std::string_view key);

// The modifiers and locks a page sees; the left and right Shift apart, as the BIOS keeps
// them.
struct PageModifiers {
  bool leftShift = false;
  bool rightShift = false;
  bool ctrl = false;
  bool alt = false;
  bool capsLock = false;
  bool numLock = false;
  bool scrollLock = false;
};

// The shift-state byte, with the Insert toggle of the BIOS.
std::uint8_t ShiftStateOf(const PageModifiers& mods, bool insertOn);

// Keys the browser keeps for itself, so that the page never traps the person: F11 (full
// screen on and off) and closing the tab or the window (Ctrl-W, Ctrl-F4, Ctrl-Shift-W,
// Ctrl-Q). They do not reach the program.
bool IsBrowserKey(std::string_view code, bool ctrl);

}  // namespace tesseral::hosts

// Key presses and the text a keyboard layout makes of them, paired into the key strokes the
// BIOS keyboard service reports.
//
// A window system reports a key going down and, separately and just after, the text it
// typed in the user's layout. A key that types waits for its text: with it, the stroke is
// the character with the key's scan code; with Ctrl or Alt the BIOS table decides (Alt-X is
// 0 and 0x2D), unless right Alt made another character of the key (AltGr, which types).
// A plain key that typed nothing is a dead key or part of a composition: its character
// comes with a later text, which stands alone.
#pragma once

#include <cstdint>
#include <vector>

#include "tesseral/hosts/common/bios_keys.h"
#include "tesseral/hosts/common/pc_keys.h"
#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {

struct KeyPress {
  std::uint8_t scan = 0;  // the PC scan code (set 1)
  KeyTyping typing = KeyTyping::kNone;
  KeyModifiers mods;
  bool rightAltOnly = false;      // the Alt held is the right one (AltGr on some layouts)
  std::uint8_t ownCharacter = 0;  // what the key types alone in the layout, lower case
};

class KeyPairing {
 public:
  // Each call appends the strokes that are complete to `out`.
  void KeyDown(const KeyPress& press, std::vector<platform::KeyStroke>& out);
  // Text typed, as code page 437 characters.
  void Text(const std::vector<std::uint8_t>& codes, std::vector<platform::KeyStroke>& out);
  // The events of one batch are over: a key still waiting for text gets none.
  void EndOfEvents(std::vector<platform::KeyStroke>& out);

 private:
  bool waiting_ = false;
  KeyPress pending_;
};

}  // namespace tesseral::hosts

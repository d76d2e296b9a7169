// Key presses as the PC BIOS keyboard service (interrupt 16h) reports them.
//
// The keys and their codes are the rows of the one key table (platform/key_table.h): its
// physical scan code and the character and scan code that the service reports for it alone
// and with Shift, Ctrl or Alt held. When several modifiers are held, Alt wins over Ctrl and
// Ctrl over Shift, as in the BIOS; a combination the BIOS ignores (Ctrl-1, Ctrl-=, Alt-keypad
// 5) reports nothing.
//
// The script host names keys ("Alt-X", "F1", "a"); a window host maps real key presses
// through the physical scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {

// The modifiers held while a key goes down.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// By name: a printable character ("a", "A", "7", "=") or a key name ("Enter", "Escape",
// "Space", "Tab", "Backspace", "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn",
// "Insert", "Delete", "F1".."F12"; names are matched ignoring case). A character that is on
// the shifted side of its key ("A", "+") counts as typed with Shift. Empty when the name is
// unknown or the BIOS reports nothing for that combination.
std::optional<platform::KeyStroke> BiosKeyByName(std::string_view name, KeyModifiers mods);
// True when `name` is a character or key name of the table (whatever the modifiers).
bool IsBiosKeyName(std::string_view name);
// The key names that are not a character ("Escape", "Backspace", "Tab", "Enter", "Space",
// "F1", ...), in the table's order.
const std::vector<std::string_view>& BiosKeyNames();
// Whether two names are the same, ignoring the case of ASCII letters.
bool SameName(std::string_view a, std::string_view b);

// One typed character: its key, with Shift when the character needs it, or Ctrl for a
// control code (1 is Ctrl-A). Codes that no key types (128..255 among them) come as the
// Alt-and-keypad entry gives them: the character with scan code 0. Empty for code 0.
std::optional<platform::KeyStroke> BiosKeyForCharacter(std::uint8_t character);

// A physical key press: the key's scan code (set 1, as the keyboard sends it), the
// modifiers, and the character the host's keyboard layout made of it (0 for none). Without
// Ctrl or Alt a typed character is reported with the key's scan code, so that other layouts
// and Caps Lock work; otherwise the table decides. Empty for keys and combinations the BIOS
// reports nothing for (the modifier keys themselves among them).
std::optional<platform::KeyStroke> BiosKeyByScan(std::uint8_t scan, KeyModifiers mods,
                                                 std::uint8_t typed);

}  // namespace tesseral::hosts

// The GetKey codes that programs, widgets and screens act on: a character code for an ordinary
// key, minus the scan code for an extended one.
//
// Every key of the keyboard model has its names here, made from the one key table
// (platform/key_table.h): k<Key> for the key alone, kShift<Key>, kCtrl<Key> and kAlt<Key>
// with a modifier held, each only where the BIOS reports something (there is no kCtrl1).
// <Key> is the key's id in the table: a letter (kA is 'a', kShiftA is 'A', kCtrlA is 1, kAltA
// is Alt-A), a digit (k1, kAlt1), F1..F12, Enter, Escape, Space, Tab, Backspace, Insert, Delete,
// Home, End, PageUp, PageDown, Up, Down, Left, Right, the punctuation by name (Minus, Equal,
// BracketLeft, BracketRight, Semicolon, Quote, Backquote, Backslash, Comma, Period, Slash)
// and the keypad's own keys (KeypadStar, KeypadMinus, Keypad5, KeypadPlus). Where the BIOS
// reports the same for two combinations, both names have the code (kShiftHome is kHome).
#pragma once

#include <cstdint>
#include <string_view>

#include "tesseral/platform/key_table.h"

namespace tesseral::keys {

#define TESSERAL_KEY_CODES_OF(id, scan, plain, shift, ctrl, alt, ...) \
  TESSERAL_KEY_NAMES_OF_ROW(std::int16_t, platform::KeyCodeOf, id, plain, shift, ctrl, alt)
#define TESSERAL_NO_KEY_CODES(...)
TESSERAL_PC_KEYS(TESSERAL_KEY_CODES_OF, TESSERAL_NO_KEY_CODES)
#undef TESSERAL_KEY_CODES_OF
#undef TESSERAL_NO_KEY_CODES

// The code of Alt with a letter key (either case), or 0 for a character that is no letter.
constexpr std::int16_t AltLetter(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return 0;
  for (const platform::KeyRow& row : platform::kKeyTable) {
    if (row.plain != 0 && (row.plain & 0xFF) == static_cast<unsigned char>(letter)) {
      return platform::KeyCodeOf(row.alt);
    }
  }
  return 0;
}

}  // namespace tesseral::keys

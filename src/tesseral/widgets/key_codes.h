// The GetKey codes that the widgets and screens act on: a character code for an ordinary
// key, minus the scan code for an extended one.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesseral::keys {

inline constexpr std::int16_t kEnter = 13;
inline constexpr std::int16_t kEscape = 27;
inline constexpr std::int16_t kSpace = 32;
inline constexpr std::int16_t kHome = -71;
inline constexpr std::int16_t kUp = -72;
inline constexpr std::int16_t kPageUp = -73;
inline constexpr std::int16_t kLeft = -75;
inline constexpr std::int16_t kRight = -77;
inline constexpr std::int16_t kEnd = -79;
inline constexpr std::int16_t kDown = -80;
inline constexpr std::int16_t kPageDown = -81;
inline constexpr std::int16_t kAltA = -30;
inline constexpr std::int16_t kAltB = -48;
inline constexpr std::int16_t kAltC = -46;
inline constexpr std::int16_t kAltM = -50;
inline constexpr std::int16_t kAltX = -45;
inline constexpr std::int16_t kAltF4 = -107;
// The keys that forms act on as well.
inline constexpr std::int16_t kBackspace = 8;
inline constexpr std::int16_t kTab = 9;
inline constexpr std::int16_t kShiftTab = -15;
inline constexpr std::int16_t kDelete = -83;

// The code of Alt with a letter key (either case), or 0 for a character that is no letter:
// minus the scan code of the letter's key, whose three rows start at codes 16, 30 and 44.
constexpr std::int16_t AltLetter(char letter) {
  constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  constexpr int kRowStart[] = {16, 30, 44};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (int row = 0; row < 3; ++row) {
    const std::size_t at = kRows[row].find(letter);
    if (at != std::string_view::npos) {
      return static_cast<std::int16_t>(-(kRowStart[row] + static_cast<int>(at)));
    }
  }
  return 0;
}

}  // namespace tesseral::keys

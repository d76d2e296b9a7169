// The GetKey codes that the widgets and screens act on: a character code for an ordinary
// key, minus the scan code for an extended one.
#pragma once

#include <cstdint>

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

}  // namespace tesseral::keys

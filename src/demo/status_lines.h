// The launch screen's two status lines, close to the bottom left: the keyboard's shift
// state and the code of the last key read, in colour 10 on colour 0.
//
// They are redrawn on every pass of the screen's loop without hiding the cursor: where the
// cursor stands on a line, the new text goes beneath it (into the cursor's save-under), so
// that the cursor stays whole and leaves no remains when it moves on.
#pragma once

#include <cstdint>

namespace tesseral::demo {

inline constexpr std::int16_t kStatusX = 3;
inline constexpr std::int16_t kShiftLineY = 452;
inline constexpr std::int16_t kKeyLineY = 465;

// The low four bits of the shift-state byte (bit 0 right Shift, 1 left Shift, 2 Ctrl,
// 3 Alt) as " 0 " .. " 15 ".
void ShowShiftState(std::uint8_t shiftState);
// The key code followed by four blanks, which wipe the tail of a longer code shown before.
void ShowKeyCode(std::int16_t key);

}  // namespace tesseral::demo

// Pixel access to the 640x480 16-colour planar frame buffer.
//
// Colours are palette indexes of which only bits 0..3 count (16 draws as 0, -1 as 15).
// A point off the screen is skipped on writing and reads as 0; no other operation clips.
#pragma once

#include <cstdint>

namespace tesseral {

inline constexpr std::int16_t kScreenMaxX = 639;
inline constexpr std::int16_t kScreenMaxY = 479;

inline constexpr bool OnScreen(int x, int y) {
  return x >= 0 && x <= kScreenMaxX && y >= 0 && y <= kScreenMaxY;
}

void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour);
std::int16_t GetPixel(std::int16_t x, std::int16_t y);  // 0..15
// Fills every plane with whole bytes and remembers the colour in ScreenBackground.
void ClearScreen(std::int16_t colour);
std::int16_t ScreenBackground();

// Building block of the plane passes: sets or clears the bit of (x, y) in the plane that is
// selected now, as colour AND planeMask says. Selects nothing itself.
void SetPlaneBit(std::int16_t x, std::int16_t y, std::int16_t colour, int planeMask);

}  // namespace tesseral

// Circle and ellipse outlines and fills around a centre (x, y).
//
// p and q stretch one axis by about sqrt(larger div smaller); they must be positive, and a
// p or q of 0 or below draws nothing. r < 0 draws nothing, r = 0 the centre alone.
#pragma once

#include <cstdint>

namespace tesseral {

void DrawEllipse(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t colour,
                 std::int16_t p, std::int16_t q);
void FillEllipse(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t colour,
                 std::int16_t p, std::int16_t q);
// The same with p = 4 and q = 3, which draws a circle.
void DrawCircle(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t colour);
void FillCircle(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t colour);

}  // namespace tesseral

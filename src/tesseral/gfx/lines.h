// Straight-line shapes: lines, rectangle and square outlines, filled rectangles and squares.
// Both ends and all edges are inclusive; pixels off the screen are skipped one by one.
#pragma once

#include <cstdint>

namespace tesseral {

void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::int16_t colour);
// Outline: top, bottom, left, right; the corners may be given in any order.
void DrawRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::int16_t colour);
// DrawRect from (x, y) to (x + size, y + size): size + 1 pixels a side.
void DrawSquare(std::int16_t x, std::int16_t y, std::int16_t size, std::int16_t colour);
// Rows y1 down to y2, each from x1 to x2; nothing when y1 > y2.
void FillRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::int16_t colour);
// The square of DrawSquare filled, bottom row first; nothing when size < 0.
void FillSquare(std::int16_t x, std::int16_t y, std::int16_t size, std::int16_t colour);

// Runs of one row or one column, between two ends in either order.
void HLine(std::int16_t y, std::int16_t xa, std::int16_t xb, std::int16_t colour);
void VLine(std::int16_t x, std::int16_t ya, std::int16_t yb, std::int16_t colour);

}  // namespace tesseral

#include "tesseral/gfx/lines.h"

#include <algorithm>
#include <cstdlib>

#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/gfx/plane_pass.h"

namespace tesseral {

void HLine(std::int16_t y, std::int16_t xa, std::int16_t xb, std::int16_t colour) {
  // Only the part on the screen can change a pixel; the rest would be skipped anyway.
  const int lo = std::max<int>(std::min(xa, xb), 0);
  const int hi = std::min<int>(std::max(xa, xb), kScreenMaxX);
  const bool rowOnScreen = y >= 0 && y <= kScreenMaxY;
  PlanePasses([&](int mask) {
    if (!rowOnScreen) return;
    for (int x = lo; x <= hi; ++x) SetPlaneBit(Wrap16(x), y, colour, mask);
  });
}

void VLine(std::int16_t x, std::int16_t ya, std::int16_t yb, std::int16_t colour) {
  const int lo = std::max<int>(std::min(ya, yb), 0);
  const int hi = std::min<int>(std::max(ya, yb), kScreenMaxY);
  const bool columnOnScreen = x >= 0 && x <= kScreenMaxX;
  PlanePasses([&](int mask) {
    if (!columnOnScreen) return;
    for (int y = lo; y <= hi; ++y) SetPlaneBit(x, Wrap16(y), colour, mask);
  });
}

void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::int16_t colour) {
  if (x1 == x2) return VLine(x1, y1, y2, colour);
  if (y1 == y2) return HLine(y1, x1, x2, colour);

  // Bresenham, recomputed for every plane pass. The distances and the error term are kept
  // in 32 bits: ends up to 65,535 apart would overflow a 16-bit error term.
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x2 > x1 ? 1 : -1;
  const int sy = y2 > y1 ? 1 : -1;
  const bool yMajor = dy > dx;
  const int dMajor = yMajor ? dy : dx;
  const int dMinor = yMajor ? dx : dy;
  const int sMajor = yMajor ? sy : sx;
  const int sMinor = yMajor ? sx : sy;

  PlanePasses([&](int mask) {
    int major = yMajor ? y1 : x1;
    int minor = yMajor ? x1 : y1;
    long err = 2L * dMinor - dMajor;
    for (int step = 0; step < dMajor; ++step) {
      if (yMajor) {
        SetPlaneBit(Wrap16(minor), Wrap16(major), colour, mask);
      } else {
        SetPlaneBit(Wrap16(major), Wrap16(minor), colour, mask);
      }
      if (err >= 0) {
        minor += sMinor;
        err -= 2L * dMajor;
      }
      major += sMajor;
      err += 2L * dMinor;
    }
    SetPlaneBit(x2, y2, colour, mask);
  });
}

void DrawRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::int16_t colour) {
  DrawLine(x1, y1, x2, y1, colour);
  DrawLine(x1, y2, x2, y2, colour);
  DrawLine(x1, y1, x1, y2, colour);
  DrawLine(x2, y1, x2, y2, colour);
}

void DrawSquare(std::int16_t x, std::int16_t y, std::int16_t size, std::int16_t colour) {
  DrawRect(x, y, Wrap16(x + size), Wrap16(y + size), colour);
}

void FillRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::int16_t colour) {
  for (int row = y1; row <= y2; ++row) DrawLine(x1, Wrap16(row), x2, Wrap16(row), colour);
}

void FillSquare(std::int16_t x, std::int16_t y, std::int16_t size, std::int16_t colour) {
  const std::int16_t bottom = Wrap16(y + size);
  const std::int16_t right = Wrap16(x + size);
  for (int row = bottom; row >= y; --row) DrawLine(x, Wrap16(row), right, Wrap16(row), colour);
}

}  // namespace tesseral

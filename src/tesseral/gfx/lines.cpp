#include "tesseral/gfx/lines.h"

#include <algorithm>
#include <cstdlib>

#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/gfx/plane_pass.h"

namespace tesseral {

namespace {

// The rows of the screen that rows `top`..`bottom` cover, and their columns lo..hi; empty
// when nothing of them is on the screen.
struct ScreenPart {
  int lo, hi, top, bottom;
  bool Empty() const { return lo > hi || top > bottom; }
};

ScreenPart Clip(int xa, int xb, int top, int bottom) {
  return {std::max(std::min(xa, xb), 0), std::min<int>(std::max(xa, xb), kScreenMaxX),
          std::max(top, 0), std::min<int>(bottom, kScreenMaxY)};
}

// The rows top..bottom, each from xa to xb, as that many HLine calls would fill them: their
// plane passes, and each plane's bits written at once.
void FillRows(int top, int bottom, std::int16_t xa, std::int16_t xb, std::int16_t colour) {
  if (top > bottom) return;
  platform::PlanarDisplay& display = Current().display;
  display.RepeatPlanePasses(bottom - top + 1);
  const ScreenPart part = Clip(xa, xb, top, bottom);
  if (part.Empty()) return;
  display.FillColourRows(part.top, part.bottom, part.lo, part.hi, colour);
}

}  // namespace

// Each operation below makes its four plane passes' register writes, then writes each
// pixel's bits in all four planes at once: every plane's bits end as its pass leaves them.
void HLine(std::int16_t y, std::int16_t xa, std::int16_t xb, std::int16_t colour) {
  // Only the part on the screen can change a pixel; the rest would be skipped anyway.
  const ScreenPart part = Clip(xa, xb, y, y);
  platform::PlanarDisplay& display = Current().display;
  display.RepeatPlanePasses(1);
  if (part.Empty()) return;
  display.FillColourRows(y, y, part.lo, part.hi, colour);
}

void VLine(std::int16_t x, std::int16_t ya, std::int16_t yb, std::int16_t colour) {
  const int lo = std::max<int>(std::min(ya, yb), 0);
  const int hi = std::min<int>(std::max(ya, yb), kScreenMaxY);
  platform::PlanarDisplay& display = Current().display;
  display.RepeatPlanePasses(1);
  if (x < 0 || x > kScreenMaxX) return;
  if (lo <= hi) display.WriteColumnColourBits(lo, hi, x / 8, kPixelMask[x % 8], colour);
}

void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::int16_t colour) {
  if (x1 == x2) return VLine(x1, y1, y2, colour);
  if (y1 == y2) return HLine(y1, x1, x2, colour);

  // Bresenham. The distances and the error term are kept in 32 bits: ends up to 65,535
  // apart would overflow a 16-bit error term.
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x2 > x1 ? 1 : -1;
  const int sy = y2 > y1 ? 1 : -1;
  const bool yMajor = dy > dx;
  const int dMajor = yMajor ? dy : dx;
  const int dMinor = yMajor ? dx : dy;
  const int sMajor = yMajor ? sy : sx;
  const int sMinor = yMajor ? sx : sy;

  platform::PlanarDisplay& display = Current().display;
  display.RepeatPlanePasses(1);
  // The walk along the major axis, its minor step taken where the error term says; `put`
  // gets each pixel's major and minor coordinates.
  auto walk = [&](auto put) {
    ColourPen pen(display, colour);
    int major = yMajor ? y1 : x1;
    int minor = yMajor ? x1 : y1;
    long err = 2L * dMinor - dMajor;
    for (int step = 0; step < dMajor; ++step) {
      put(pen, Wrap16(major), Wrap16(minor));
      if (err >= 0) {
        minor += sMinor;
        err -= 2L * dMajor;
      }
      major += sMajor;
      err += 2L * dMinor;
    }
    pen.Put(x2, y2);
  };
  if (yMajor) {
    walk([](ColourPen& pen, int major, int minor) { pen.Put(minor, major); });
  } else {
    walk([](ColourPen& pen, int major, int minor) { pen.Put(major, minor); });
  }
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

// One DrawLine a row, each a run of the row (a single point when x1 = x2).
void FillRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::int16_t colour) {
  FillRows(y1, y2, x1, x2, colour);
}

// Bottom row first; the rows are independent, so the planes end as FillRows leaves them.
void FillSquare(std::int16_t x, std::int16_t y, std::int16_t size, std::int16_t colour) {
  FillRows(y, Wrap16(y + size), x, Wrap16(x + size), colour);
}

}  // namespace tesseral

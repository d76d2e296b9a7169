#include "tesseral/gfx/ellipses.h"

#include <algorithm>
#include <limits>

#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"

namespace tesseral {

namespace {

// Coordinates beyond the 16-bit range are off the screen either way; saturating them keeps
// them there instead of wrapping them back onto it.
std::int16_t Saturate(long v) {
  return static_cast<std::int16_t>(std::clamp<long>(v, std::numeric_limits<std::int16_t>::min(),
                                                    std::numeric_limits<std::int16_t>::max()));
}

// The incremental quadrant walk: a grows from 0 while b shrinks from r to 0. The error
// term is kept in 64 bits so that no radius or factor can overflow it.
template <class Visit>
void QuadrantWalk(long r, long k, Visit&& visit) {
  long a = 0, b = r, err = 2 * (1 - r);
  while (b >= 0) {
    visit(a, b);
    if (err + b > 0) {
      --b;
      err -= b * k - 1;
    }
    if (a > err) {
      ++a;
      err += 2 * a + 1;
    }
  }
}

long Factor(std::int16_t larger, std::int16_t smaller) {
  return 2L * (larger / smaller);
}

}  // namespace

void DrawEllipse(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t colour,
                 std::int16_t p, std::int16_t q) {
  if (p <= 0 || q <= 0) return;
  const bool bVertical = p > q;
  const long k = bVertical ? Factor(p, q) : Factor(q, p);
  auto plot = [&](long px, long py) { PutPixel(Saturate(px), Saturate(py), colour); };
  QuadrantWalk(r, k, [&](long a, long b) {
    if (bVertical) {
      plot(x + a, y + b), plot(x + a, y - b), plot(x - a, y - b), plot(x - a, y + b);
    } else {
      plot(x + b, y + a), plot(x + b, y - a), plot(x - b, y - a), plot(x - b, y + a);
    }
  });
}

void FillEllipse(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t colour,
                 std::int16_t p, std::int16_t q) {
  if (p <= 0 || q <= 0) return;
  const bool bVertical = q > p;
  const long k = bVertical ? Factor(q, p) : Factor(p, q);
  auto column = [&](long cx, long ya, long yb) {
    DrawLine(Saturate(cx), Saturate(ya), Saturate(cx), Saturate(yb), colour);
  };
  QuadrantWalk(r, k, [&](long a, long b) {
    if (bVertical) {
      column(x + a, y + b, y - b), column(x - a, y + b, y - b);
    } else {
      column(x + b, y + a, y - a), column(x - b, y + a, y - a);
    }
  });
}

void DrawCircle(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t colour) {
  DrawEllipse(x, y, r, colour, 4, 3);
}

void FillCircle(std::int16_t x, std::int16_t y, std::int16_t r, std::int16_t colour) {
  FillEllipse(x, y, r, colour, 4, 3);
}

}  // namespace tesseral

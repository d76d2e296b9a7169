/*
 * Copies a rectangle of the planar screen into memory and later writes it back in place. Saving
 * sorts and clips the corners, then reads the bytes covering each row, plane after plane.
 * Restoring derives the same byte span from the stored corners and walks the buffer in the same
 * order, so both loops must change together.
 */
#include "tesseral/gfx/screen_rect.h"

#include <algorithm>
#include <utility>

#include "tesseral/gfx/pixels.h"
#include "tesseral/gfx/plane_pass.h"

namespace tesseral {

namespace {

using platform::kBytesPerRow;

// For x from 5 to 18 the byte columns are 0 to 2, so Width is 3; ten rows take 30 bytes a plane.
struct ByteSpan {
  int first = 0;  // byte columns of the left and right edges
  int last = 0;
  int rows = 0;
  std::size_t Width() const { return static_cast<std::size_t>(last - first + 1); }
  std::size_t PlaneSize() const { return Width() * static_cast<std::size_t>(rows); }
};

ByteSpan SpanOf(const SavedRect& r) {
  return {r.x1 / 8, r.x2 / 8, r.y2 - r.y1 + 1};
}

// A default SavedRect fails here because x2 is below x1, so an empty copy restores nothing.
bool HoldsPixels(const SavedRect& r) {
  return r.x1 <= r.x2 && r.y1 <= r.y2 && OnScreen(r.x1, r.y1) && OnScreen(r.x2, r.y2);
}

std::uint16_t Offset(int byteColumn, int y) {
  return static_cast<std::uint16_t>(y * kBytesPerRow + byteColumn);
}

// Turns the pass's mask back into its plane number, 4 into 2; a mask of 0 would never end the
// loop.
int PlaneOf(int planeMask) {
  int plane = 0;
  while ((planeMask >> plane) != 1) ++plane;
  return plane;
}

}  // namespace

SavedRect SaveRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  SavedRect saved;
  int left = x1, right = x2, top = y1, bottom = y2;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // A rectangle past an edge comes out reversed: x 700 to 720 becomes 700 to 639, which the test
  // below catches.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min<int>(right, kScreenMaxX);
  bottom = std::min<int>(bottom, kScreenMaxY);
  if (left > right || top > bottom) return saved;  // wholly off the screen

  saved.x1 = left, saved.y1 = top, saved.x2 = right, saved.y2 = bottom;
  const ByteSpan span = SpanOf(saved);
  saved.bytes.resize(span.PlaneSize() * platform::kPlaneCount);
  platform::PlanarDisplay& display = Current().display;
  PlanePasses(display, [&](int mask) {
    std::uint8_t* out = saved.bytes.data() + span.PlaneSize() * PlaneOf(mask);
    const int width = static_cast<int>(span.Width());
    for (int y = top; y <= bottom; ++y, out += width) {
      display.ReadPlaneBytes(Offset(span.first, y), width, out);
    }
  });
  return saved;
}

void RestoreRect(const SavedRect& saved) {
  if (!HoldsPixels(saved)) return;
  const ByteSpan span = SpanOf(saved);
  if (saved.bytes.size() != span.PlaneSize() * platform::kPlaneCount) return;  // not a copy

  // Bits of the rectangle's own pixels in its edge bytes; bit 7 is the leftmost pixel.
  const auto leftMask = static_cast<std::uint8_t>(0xFF >> (saved.x1 % 8));
  // For x2 = 10 the shift is 5 and the cast keeps 0xE0, the pixels 8 to 10.
  const auto rightMask = static_cast<std::uint8_t>(0xFF << (7 - saved.x2 % 8));
  platform::PlanarDisplay& display = Current().display;
  // Per row: the masked edge bytes, and the whole bytes between as one run.
  PlanePasses(display, [&](int mask) {
    const std::uint8_t* in = saved.bytes.data() + span.PlaneSize() * PlaneOf(mask);
    const int width = static_cast<int>(span.Width());
    for (int y = saved.y1; y <= saved.y2; ++y, in += width) {
      const std::uint16_t offset = Offset(span.first, y);
      if (width == 1) {
        // One byte holds both edges, so only bits in both masks belong to the rectangle.
        display.WritePlaneBits(offset, leftMask & rightMask, in[0]);
        continue;
      }
      display.WritePlaneBits(offset, leftMask, in[0]);
      if (width > 2) display.WritePlaneBytes(offset + 1, width - 2, in + 1);
      display.WritePlaneBits(static_cast<std::uint16_t>(offset + width - 1), rightMask,
                             in[width - 1]);
    }
  });
}

}  // namespace tesseral

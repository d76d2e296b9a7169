#include "tesseral/gfx/screen_rect.h"

#include <algorithm>
#include <utility>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/pixels.h"

namespace tesseral {

namespace {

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

}  // namespace

SavedRect SaveRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  SavedRect saved;
  int left = x1, right = x2, top = y1, bottom = y2;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min<int>(right, kScreenMaxX);
  bottom = std::min<int>(bottom, kScreenMaxY);
  if (left > right || top > bottom) return saved;  // wholly off the screen

  saved.x1 = left, saved.y1 = top, saved.x2 = right, saved.y2 = bottom;
  const ByteSpan span = SpanOf(saved);
  saved.bytes.resize(span.PlaneSize() * platform::kPlaneCount);
  // The four passes' register writes, then their reads of the planes at once.
  platform::PlanarDisplay& display = Current().display;
  display.RepeatPlanePasses(1);
  display.ReadPlaneRows(top, bottom, span.first, span.last, saved.bytes.data());
  return saved;
}

void RestoreRect(const SavedRect& saved) {
  if (!HoldsPixels(saved)) return;
  const ByteSpan span = SpanOf(saved);
  if (saved.bytes.size() != span.PlaneSize() * platform::kPlaneCount) return;  // not a copy

  // Bits of the rectangle's own pixels in its edge bytes; bit 7 is the leftmost pixel.
  const auto leftMask = static_cast<std::uint8_t>(0xFF >> (saved.x1 % 8));
  const auto rightMask = static_cast<std::uint8_t>(0xFF << (7 - saved.x2 % 8));
  // The four passes' register writes, then what their masked edge bytes and whole bytes
  // between leave in the planes, written at once.
  platform::PlanarDisplay& display = Current().display;
  display.RepeatPlanePasses(1);
  display.WritePlaneRows(saved.y1, saved.y2, span.first, span.last, leftMask, rightMask,
                         saved.bytes.data());
}

}  // namespace tesseral

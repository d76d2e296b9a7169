/*
 * Draws two-pixel bevelled frames in colours held in the current toolkit's drawing state. Both
 * boxes read those colours when called, and SetBoxColors changes the light and dark ones for later
 * boxes but leaves the frame colour. Line order matters within a box, since a later line
 * overwrites the corner it shares with an earlier one.
 */
#include "tesseral/gfx/bevels.h"

#include <array>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/lines.h"

namespace tesseral {

namespace {

struct Scheme {
  char letter;
  std::int16_t light;
  std::int16_t dark;
};

// Each coloured scheme pairs a colour with its bright variant; white pairs 15 with grey 8.
constexpr std::array<Scheme, 7> kSchemes = {{
    {'b', 9, 1},
    {'c', 11, 3},
    {'g', 10, 2},
    {'m', 13, 5},
    {'r', 12, 4},
    {'w', 15, 8},
    {'y', 14, 6},
}};

// Wraps at the ends of the 16-bit range: 32767 + 1 gives -32768.
std::int16_t Add(std::int16_t v, int d) {
  return static_cast<std::int16_t>(v + d);
}

}  // namespace

void RaisedBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  const DrawingState& s = Current().drawing;
  DrawRect(Add(x1, 1), Add(y1, 1), Add(x2, -1), Add(y2, -1), s.FrameColor);
  // With the bottom drawn before the left side and the right side last, the bottom-left corner
  // ends light and the top-right one dark.
  DrawLine(x1, y2, x2, y2, s.DarkColor);
  DrawLine(x1, y1, x2, y1, s.LightColor);
  DrawLine(x1, y1, x1, y2, s.LightColor);
  DrawLine(x2, y1, x2, y2, s.DarkColor);
}

void SunkenBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  const DrawingState& s = Current().drawing;
  DrawRect(x1, y1, x2, y2, s.FrameColor);
  const std::int16_t left = Add(x1, 1), top = Add(y1, 1);
  const std::int16_t right = Add(x2, -1), bottom = Add(y2, -1);
  DrawLine(right, top, right, bottom, s.LightColor);
  DrawLine(left, bottom, right, bottom, s.LightColor);
  DrawLine(left, top, right, top, s.DarkColor);
  DrawLine(left, top, left, bottom, s.DarkColor);
}

void SetBoxColors(std::string_view schemeName) {
  if (schemeName.empty()) return;
  for (const Scheme& scheme : kSchemes) {
    if (scheme.letter == schemeName.front()) {
      // The name "red" matches 'r' and sets light 12 and dark 4.
      DrawingRecord().LightColor = scheme.light;
      DrawingRecord().DarkColor = scheme.dark;
      return;
    }
  }
}

std::int16_t FrameColor() {
  return Current().drawing.FrameColor;
}
std::int16_t LightColor() {
  return Current().drawing.LightColor;
}
std::int16_t DarkColor() {
  return Current().drawing.DarkColor;
}

}  // namespace tesseral

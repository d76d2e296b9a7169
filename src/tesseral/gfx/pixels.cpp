#include "tesseral/gfx/pixels.h"

#include "tesseral/gfx/plane_pass.h"

namespace tesseral {

void SetPlaneBit(std::int16_t x, std::int16_t y, std::int16_t colour, int planeMask) {
  SetPlaneBitOn(Current().display, x, y, colour, planeMask);
}

void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour) {
  if (!OnScreen(x, y)) return;
  platform::PlanarDisplay& display = Current().display;
  const std::uint8_t bit = kPixelMask[x % 8];
  PlanePasses(display,
              [&](int mask) { display.WriteRowBits(y, x / 8, bit, (colour & mask) ? 0xFF : 0); });
}

std::int16_t GetPixel(std::int16_t x, std::int16_t y) {
  if (!OnScreen(x, y)) return 0;
  platform::PlanarDisplay& display = Current().display;
  const std::uint16_t offset = PixelOffset(x, y);
  const std::uint8_t bit = kPixelMask[x % 8];
  int colour = 0;
  PlanePasses(display, [&](int mask) {
    if (display.ReadPlaneByte(offset) & bit) colour |= mask;
  });
  return static_cast<std::int16_t>(colour);
}

void ClearScreen(std::int16_t colour) {
  DrawingRecord().ScreenBackground = colour;
  platform::PlanarDisplay& display = Current().display;
  // One plane pass writes whole bytes, as a filled rectangle of the whole screen does.
  display.RepeatPlanePasses(1);
  for (int plane = 0; plane < platform::kPlaneCount; ++plane) {
    display.FillPlaneRows(plane, 0, kScreenMaxY, 0, kScreenMaxX, (colour >> plane) & 1);
  }
}

std::int16_t ScreenBackground() {
  return Current().drawing.ScreenBackground;
}

}  // namespace tesseral

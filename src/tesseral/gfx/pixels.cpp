#include "tesseral/gfx/pixels.h"

#include "tesseral/gfx/plane_pass.h"

namespace tesseral {

void SetPlaneBit(std::int16_t x, std::int16_t y, std::int16_t colour, int planeMask) {
  SetPlaneBitOn(Current().display, x, y, colour, planeMask);
}

// The four plane passes' register writes, then each plane's bit written at once.
void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour) {
  if (!OnScreen(x, y)) return;
  platform::PlanarDisplay& display = Current().display;
  display.RepeatPlanePasses(1);
  display.WriteColourBits(y, x / 8, kPixelMask[x % 8], colour);
}

std::int16_t GetPixel(std::int16_t x, std::int16_t y) {
  if (!OnScreen(x, y)) return 0;
  platform::PlanarDisplay& display = Current().display;
  display.RepeatPlanePasses(1);
  return static_cast<std::int16_t>(display.ColourBits(PixelOffset(x, y), kPixelMask[x % 8]));
}

void ClearScreen(std::int16_t colour) {
  DrawingRecord().ScreenBackground = colour;
  platform::PlanarDisplay& display = Current().display;
  // One plane pass writes whole bytes, as a filled rectangle of the whole screen does.
  display.RepeatPlanePasses(1);
  display.FillColourRows(0, kScreenMaxY, 0, kScreenMaxX, colour);
}

std::int16_t ScreenBackground() {
  return Current().drawing.ScreenBackground;
}

}  // namespace tesseral

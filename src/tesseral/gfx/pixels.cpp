#include "tesseral/gfx/pixels.h"

#include <array>

#include "tesseral/gfx/plane_pass.h"

namespace tesseral {

namespace {

constexpr std::array<std::uint8_t, 8> kPixelMask = {128, 64, 32, 16, 8, 4, 2, 1};
constexpr std::array<std::uint8_t, 8> kPixelClear = {127, 191, 223, 239, 247, 251, 253, 254};

std::uint16_t ByteOffset(int x, int y) {
  return static_cast<std::uint16_t>(y * 80 + x / 8);
}

}  // namespace

void SetPlaneBit(std::int16_t x, std::int16_t y, std::int16_t colour, int planeMask) {
  if (!OnScreen(x, y)) return;
  platform::PlanarDisplay& display = Current().display;
  const std::uint16_t offset = ByteOffset(x, y);
  const std::uint8_t byte = display.ReadPlaneByte(offset);
  display.WritePlaneByte(
      offset, (colour & planeMask) ? byte | kPixelMask[x % 8] : byte & kPixelClear[x % 8]);
}

void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour) {
  if (!OnScreen(x, y)) return;
  PlanePasses([&](int mask) { SetPlaneBit(x, y, colour, mask); });
}

std::int16_t GetPixel(std::int16_t x, std::int16_t y) {
  if (!OnScreen(x, y)) return 0;
  platform::PlanarDisplay& display = Current().display;
  const std::uint16_t offset = ByteOffset(x, y);
  int colour = 0;
  PlanePasses([&](int mask) {
    if (display.ReadPlaneByte(offset) & kPixelMask[x % 8]) colour |= mask;
  });
  return static_cast<std::int16_t>(colour);
}

void ClearScreen(std::int16_t colour) {
  Current().drawing.ScreenBackground = colour;
  platform::PlanarDisplay& display = Current().display;
  PlanePasses([&](int mask) {
    const std::uint8_t fill = (colour & mask) ? 0xFF : 0x00;
    for (int offset = 0; offset < platform::kPlaneBytes; ++offset) {
      display.WritePlaneByte(static_cast<std::uint16_t>(offset), fill);
    }
  });
}

std::int16_t ScreenBackground() {
  return Current().drawing.ScreenBackground;
}

}  // namespace tesseral

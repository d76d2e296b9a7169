#include "tesseral/text/picture.h"

#include "tesseral/gfx/pixels.h"
#include "tesseral/gfx/plane_pass.h"

namespace tesseral {

namespace {

// No key can match: keys are compared as 8-bit codes, so -1 never equals one.
constexpr int kNoKey = -1;

void DrawPictureWithKey(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, int key,
                        std::string_view picture) {
  if (x2 < x1 || y2 < y1) return;
  platform::PlanarDisplay& display = Current().display;
  // The four plane passes' register writes; each pixel's bits then in all planes at once.
  display.RepeatPlanePasses(1);
  std::size_t next = 0;
  for (int row = y1; row <= y2; ++row) {
    for (int col = x1; col <= x2; ++col, ++next) {
      if (next >= picture.size()) return;  // a short picture ends the passes
      const auto code = static_cast<std::uint8_t>(picture[next]);
      if (code == key) continue;
      SetColourBitsOn(display, col, row, code);
    }
  }
}

}  // namespace

void DrawPicture(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 std::string_view picture) {
  DrawPictureWithKey(x1, y1, x2, y2, kNoKey, picture);
}

void DrawPictureKeyed(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                      std::int16_t key, std::string_view picture) {
  DrawPictureWithKey(x1, y1, x2, y2, key & 0xFF, picture);
}

}  // namespace tesseral

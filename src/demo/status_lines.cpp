#include "demo/status_lines.h"

#include <string>

#include "demo/number_text.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/text/text.h"

namespace tesseral::demo {

namespace {

constexpr std::int16_t kStatusColour = 10;
constexpr std::int16_t kStatusBackground = 0;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 12;

}  // namespace

void ShowShiftState(std::uint8_t shiftState) {
  const auto state = static_cast<std::int16_t>(shiftState & 0x0F);
  DrawTextBeneathCursor(NumberText(state) + " ", kStatusX, kShiftLineY, kStatusColour,
                        kStatusBackground);
}

void ShowKeyCode(std::int16_t key) {
  DrawTextBeneathCursor(NumberText(key) + "    ", kStatusX, kKeyLineY, kStatusColour,
                        kStatusBackground);
}

// Hiding and showing the cursor around the text would park the mouse driver's pointer and
// lose the motion of the last frame on every pass, so that a cursor resting on a status
// line could never leave it; the text is slipped beneath the cursor instead.
void DrawTextBeneathCursor(std::string_view text, std::int16_t x, std::int16_t y,
                           std::int16_t foreground, std::int16_t background) {
  DrawTextOpaque(text, x, y, foreground, background);
  CursorState& cursor = Current().cursor;
  if (cursor.width < 0 || cursor.height < 0 || cursor.width * cursor.height > kCursorBufferSize) {
    return;
  }
  const int right = x + kCellWidth * static_cast<int>(text.size()) - 1;
  const int bottom = y + kCellHeight - 1;
  for (int i = 0; i < cursor.height; ++i) {
    for (int j = 0; j < cursor.width; ++j) {
      const int sx = cursor.drawnX + j;
      const int sy = cursor.drawnY + i;
      if (sx < x || sx > right || sy < y || sy > bottom || !OnScreen(sx, sy)) continue;
      const auto k = static_cast<std::size_t>(i * cursor.width + j);
      const auto px = static_cast<std::int16_t>(sx);
      const auto py = static_cast<std::int16_t>(sy);
      cursor.saveUnder[k] = static_cast<std::uint8_t>(GetPixel(px, py));
      if (cursor.picture[k] != ' ')
        PutPixel(px, py, static_cast<std::int16_t>(cursor.picture[k] & 15));
    }
  }
}

}  // namespace tesseral::demo

#include "tesseral/widgets/mouse_shapes.h"

#include <array>

#include "tesseral/core/toolkit.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/widgets/btns.h"

namespace tesseral {

namespace {

struct CursorShapeEntry {
  std::int16_t width;
  std::int16_t height;
  std::int16_t hotX;
  std::int16_t hotY;
  std::string_view picture;
};

// Shapes 2, 3 and 4; shape 1 is the cursor layer's own arrow.
constexpr std::array<CursorShapeEntry, 3> kShapes = {{
    {11, 11, 5, 5, TargetPicture},
    {10, 5, 0, 3, LittleArrowPicture},
    {4, 7, 0, 3, CaratPicture},
}};

}  // namespace

void SetMouseShape(std::int16_t shape) {
  // Hidden first, so the screen under the old shape is restored with the old size.
  HideCursor();
  WidgetState& w = WidgetRecord();
  if (shape == 1) {
    w.HotY = 0;
    w.HotX = 0;
    DefaultCursor();
    return;
  }
  if (shape < 2 || shape > 4) return;  // left hidden: callers show it again themselves
  const CursorShapeEntry& s = kShapes[static_cast<std::size_t>(shape - 2)];
  w.HotY = s.hotY;
  w.HotX = s.hotX;
  SetCursorShape(s.width, s.height, s.hotX, s.hotY, s.picture);
  ShowCursor();
}

}  // namespace tesseral

#include "demo/spin.h"

#include <cstdint>

#include "tesseral/buttons/button_table.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/mouse/mouse_driver_calls.h"
#include "tesseral/widgets/btns.h"

namespace tesseral::demo {

namespace {

constexpr int kLeft = 240;
constexpr int kTop = 160;
constexpr int kRight = 400;
constexpr int kBottom = 320;
constexpr int kSide = 160;

void Line(int x1, int y1, int x2, int y2, std::int16_t colour) {
  DrawLine(Wrap16(x1), Wrap16(y1), Wrap16(x2), Wrap16(y2), colour);
}

// The two squares for offsets i and j: the first turning one way in c1, its corners slid i
// pixels along the edges of the big square, the second turning the other way in c2.
void DrawFigure(int i, int j, std::int16_t c1, std::int16_t c2) {
  Line(kLeft + i, kTop, kRight, kTop + i, c1);
  Line(kRight, kTop + i, kRight - i, kBottom, c1);
  Line(kRight - i, kBottom, kLeft, kBottom - i, c1);
  Line(kLeft, kBottom - i, kLeft + i, kTop, c1);
  Line(kRight - j, kTop, kRight, kBottom - j, c2);
  Line(kRight, kBottom - j, kLeft + j, kBottom, c2);
  Line(kLeft + j, kBottom, kLeft, kTop + j, c2);
  Line(kLeft, kTop + j, kRight - j, kTop, c2);
}

bool CursorDrawnAt(const CursorState& cursor, std::int16_t x, std::int16_t y) {
  return cursor.drawnX == x && cursor.drawnY == y;
}

// ShowCursor parks the driver's pointer and so drops the motion gathered since the poll.
// The hosts deliver a frame's motion at its retrace, the end of the poll, so every pass
// would drop all of it and the cursor could not follow the mouse while the figures turn:
// the pointer is put back where the show found it, to be read at the next poll.
void ShowCursorKeepingMotion() {
  std::int16_t x = 0;
  std::int16_t y = 0;
  MouseReadMotion(x, y);
  ShowCursor();
  MouseSetPos(x, y);
}

}  // namespace

void Spin() {
  const WidgetState& w = Widgets();
  const CursorState& cursor = Current().cursor;
  // Only the low four bits reach the planes: BackColor 12 draws in 1 and 15.
  const auto c1 = Wrap16(w.BackColor + 5);
  const auto c2 = Wrap16(w.BackColor + 3);
  int i = 0;
  int j = 0;
  while (w.LeftBtn == 1) {
    i = (i + 7) % kSide;
    j = (j + 3) % kSide;
    HideCursor();
    DrawFigure(i, j, c1, c2);
    const std::int16_t hiddenX = cursor.drawnX;
    const std::int16_t hiddenY = cursor.drawnY;
    PollButtons();
    // A poll that saw the mouse move has shown the cursor at its new place, over the figure;
    // hide it again, so that the erase cannot draw over it and the show below, which saves
    // what lies beneath, saves the clean screen rather than the cursor's own picture.
    if (!CursorDrawnAt(cursor, hiddenX, hiddenY)) HideCursor();
    DrawFigure(i, j, w.BackColor, w.BackColor);
    ShowCursorKeepingMotion();
  }
}

}  // namespace tesseral::demo

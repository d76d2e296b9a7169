// A small program of toolkit calls on which every kind of input leaves a mark: the cursor
// follows the mouse, the left button draws a magenta trail and the right a red one, and two
// status lines show the shift state and the last key code. It stands in for the demo where a
// test needs to see all the input a host delivered.
#pragma once

#include <cstdint>
#include <string>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/platform/host.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"

namespace tesseral::testing {

inline void RunSketch(platform::Host& host) {
  Toolkit toolkit(host);
  try {
    host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
    ClearScreen(1);
    DefaultCursor();
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t left = 0;
    std::int16_t right = 0;
    for (;;) {
      PollMouse(x, y, left, right);
      const std::int16_t key = GetKey();
      // Status lines as the demo draws them, over whatever is there; the shift state without
      // the lock keys.
      DrawTextOpaque(std::to_string(host.ShiftState() & 0x0F) + "   ", 3, 452, 10, 0);
      if (key != 0) DrawTextOpaque(std::to_string(key) + "    ", 3, 465, 10, 0);
      if (left != 0 || right != 0) {
        HideCursor();
        PutPixel(x, y, left != 0 ? 13 : 12);
        ShowCursor();
      }
    }
  } catch (const platform::HostClosed&) {
    // the session ended: the screen stays as it is for the test to read
  }
}

}  // namespace tesseral::testing

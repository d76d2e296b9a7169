// A fixture that drives a modal dialog's own polling loop from the frame hook.
//
// Steps are queued before the dialog runs; every frame the hook runs the first step until it
// reports done, then the next ones in the same frame. Pixels are read as the screen holds
// them beneath the cursor, so checks do not depend on where the cursor stands.
#pragma once

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "tesseral/buttons/button_table.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/platform/planar_display.h"
#include "support/toolkit_fixture.h"
#include "tesseral/text/text.h"

namespace tesseral::testing {

class DialogTest : public ToolkitTest {
 protected:
  using Step = std::function<bool()>;
  using Planes = std::array<platform::VgaAdapter::Plane, platform::kPlaneCount>;

  DialogTest() {
    host.SetFrameLimit(20000);  // a dialog that never closes ends the test with HostClosed
    host.SetFrameHook([this](hosts::MemoryHost&) {
      if (everyFrame) everyFrame();
      while (!steps.empty() && steps.front()()) steps.pop_front();
    });
    // The arrow, parked in a corner that no dialog covers.
    SetCursorShape(10, 10, 0, 0, ArrowPicture);
    MoveCursor(600, 440);
  }

  // --- steps

  void Key(platform::KeyStroke key) {
    steps.push_back([this, key, pushed = false]() mutable {
      if (!pushed) pushed = host.Keyboard().Push(key);
      return pushed && host.Keyboard().Size() == 0;
    });
  }
  // Moves the mouse until the hot spot stands on (hx, hy), at most 50 pixels a frame.
  void Aim(int hx, int hy) {
    steps.push_back([this, hx, hy] {
      const CursorState& c = toolkit.cursor;
      platform::MouseDriver& mouse = host.Mouse();
      const int pendingX = mouse.X() - 64, pendingY = mouse.Y() - 64;  // not yet polled
      const int dx = hx - c.hotX - (c.x + pendingX), dy = hy - c.hotY - (c.y + pendingY);
      if (dx == 0 && dy == 0) return pendingX == 0 && pendingY == 0;
      mouse.Move(std::clamp(dx, -50, 50), std::clamp(dy, -50, 50));
      return false;
    });
  }
  // Sets the buttons and waits until a poll has seen them.
  void Buttons(bool left, bool right = false) {
    steps.push_back([this, left, right, set = false]() mutable {
      if (!set) {
        host.Mouse().SetButton(platform::MouseButton::kLeft, left);
        host.Mouse().SetButton(platform::MouseButton::kRight, right);
        set = true;
      }
      const CursorState& c = toolkit.cursor;
      return (c.leftDown == 1) == left && (c.rightDown == 1) == right;
    });
  }
  // Down at (hx, hy), and kept down.
  void Press(int hx, int hy) {
    Aim(hx, hy);
    Buttons(true);
  }
  // Down for one poll at (hx, hy), then up.
  void Click(int hx, int hy, bool left = true, bool right = false) {
    Aim(hx, hy);
    Buttons(left, right);
    Buttons(false, false);
  }
  // Waits for the poll after the one that saw the last input, so that the dialog has acted.
  void Settle() {
    steps.push_back([this, until = std::uint64_t{0}]() mutable {
      if (until == 0) until = host.Frames() + 2;
      return host.Frames() >= until;
    });
  }
  // Waits until the host has shown `frames` frames.
  void AtFrame(std::uint64_t frames) {
    steps.push_back([this, frames] { return host.Frames() >= frames; });
  }
  void Check(std::function<void()> check) {
    steps.push_back([check = std::move(check)] {
      check();
      return true;
    });
  }
  // Waits until done() holds, failing the test if it never does within `frames` frames.
  void WaitFor(std::function<bool()> done, const std::string& what, int frames = 100) {
    steps.push_back([done = std::move(done), what, frames]() mutable {
      if (done()) return true;
      if (--frames > 0) return false;
      ADD_FAILURE() << "never happened: " << what;
      return true;
    });
  }
  // Runs the dialog; it must close by itself with every step used. Steps that are done when
  // it returns (the key that closed it has been read) count as used.
  template <class Dialog>
  void Run(Dialog&& dialog) {
    ASSERT_NO_THROW(dialog()) << "the dialog did not close";
    while (!steps.empty() && steps.front()()) steps.pop_front();
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps left";
    steps.clear();
  }

  // --- the screen

  // The colour at (x, y) beneath the cursor.
  int Seen(int x, int y) const {
    const CursorState& c = toolkit.cursor;
    const int j = x - c.drawnX, i = y - c.drawnY;
    if (j >= 0 && j < c.width && i >= 0 && i < c.height) {
      const int k = i * c.width + j;
      if (c.picture[static_cast<std::size_t>(k)] != ' ') return c.saveUnder[k];
    }
    return Pixel(x, y);
  }
  // Whether the outline of the rectangle, and only the outline looked at, has the colour.
  bool SeenOutlineIs(int x1, int y1, int x2, int y2, int colour) const {
    return SeenRectIs(x1, y1, x2, y1, colour) && SeenRectIs(x1, y2, x2, y2, colour) &&
           SeenRectIs(x1, y1, x1, y2, colour) && SeenRectIs(x2, y1, x2, y2, colour);
  }
  bool SeenRectIs(int x1, int y1, int x2, int y2, int colour) const {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (Seen(x, y) != colour) return false;
      }
    }
    return true;
  }
  // Whether the 8x12 cells from (x, y) show the text, ink on the glyphs and paper elsewhere
  // (paper -1: the cells' other pixels are not looked at).
  bool ShowsText(std::string_view text, int x, int y, int ink, int paper) const {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::uint8_t* glyph = GetGlyph(static_cast<std::uint8_t>(text[i]));
      for (int r = 0; r < 12; ++r) {
        for (int col = 0; col < 8; ++col) {
          const int seen = Seen(x + 8 * static_cast<int>(i) + col, y + r);
          if (glyph[r] & (0x80 >> col)) {
            if (seen != ink) return false;
          } else if (paper >= 0 && seen != paper) {
            return false;
          }
        }
      }
    }
    return true;
  }
  // The four planes as they are with the cursor hidden.
  Planes Screen() {
    HideCursor();
    Planes planes;
    for (int p = 0; p < platform::kPlaneCount; ++p) planes[p] = host.Vga().PlaneData(p);
    ShowCursor();
    return planes;
  }
  // A pattern in which neighbouring pixels differ and every colour appears in every byte.
  void PaintBusy(int x1, int y1, int x2, int y2) {
    HideCursor();
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                 static_cast<std::int16_t>((x * 5 + y * 3 + x / 7) % 16));
      }
    }
    ShowCursor();
  }
  const ButtonSlot& Slot(int s) const { return toolkit.buttons[static_cast<std::size_t>(s)]; }

  std::deque<Step> steps;
  std::function<void()> everyFrame;  // runs first in every frame, when set
};

}  // namespace tesseral::testing

// A fresh machine and toolkit on which a modal dialog runs its own polling loop, driven by
// input steps from the frame hook, and what the screen shows beneath the cursor.
//
// Steps are queued before the dialog runs. Pixels are read as the screen holds them beneath
// the cursor, so checks do not depend on where the cursor stands.
#pragma once

#include <array>
#include <string>

#include "support/input_steps.h"
#include "support/toolkit_fixture.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/platform/planar_display.h"
#include "tesseral/text/text.h"

namespace tesseral::testing {

class DialogTest : public ToolkitTest, public InputSteps {
 protected:
  using Planes = std::array<platform::VgaAdapter::Plane, platform::kPlaneCount>;

  DialogTest() : InputSteps(host) {
    host.SetFrameLimit(20000);  // a dialog that never closes ends the test with HostClosed
    // The arrow, parked in a corner that no dialog covers.
    SetCursorShape(10, 10, 0, 0, ArrowPicture);
    MoveCursor(600, 440);
  }

  // Runs the dialog; it must close by itself with every step used. Steps that are done when
  // it returns (the key that closed it has been read) count as used.
  template <class Dialog>
  void Run(Dialog&& dialog) {
    ASSERT_NO_THROW(dialog()) << "the dialog did not close";
    RunSteps();
    EXPECT_TRUE(Done()) << StepsLeft() << " steps left";
    Clear();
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
};

}  // namespace tesseral::testing

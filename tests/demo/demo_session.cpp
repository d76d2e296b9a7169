/*
 * Runs the demo program on the in-memory host while scripted steps feed it input frame by frame,
 * and gives those steps ways to inspect the result. The screen helpers read the host's pixels
 * directly. The cursor and menu helpers also read the current toolkit, so they need the program's
 * own toolkit to be the current one.
 */
#include "demo/demo_session.h"

#include <algorithm>

#include "tesseral/state/cursor_state.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"

namespace tesseral::demo::testing {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

}  // namespace

// The frame hook advances the steps while RunProgram blocks. The flag makes the frame limit be set
// once, and it stays false if the program returns before the steps are done.
void DemoSession::Run() {
  host.SetFrameHook([this](hosts::MemoryHost& h) {
    RunFrame();
    if (Done() && !closedByHost_) {
      closedByHost_ = true;
      h.SetFrameLimit(h.Frames());  // the next retrace ends the session
    }
  });
  RunProgram(host);
  host.SetFrameHook(nullptr);
}

Screen Capture(const hosts::MemoryHost& host) {
  Screen screen;
  screen.pixels.resize(static_cast<std::size_t>(kWidth * kHeight));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      screen.pixels[static_cast<std::size_t>(y * kWidth + x)] =
          static_cast<std::uint8_t>(host.Vga().PixelAt(x, y));
    }
  }
  return screen;
}

int Pixel(const hosts::MemoryHost& host, int x, int y) {
  return host.Vga().PixelAt(x, y);
}

bool RectIs(const hosts::MemoryHost& host, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (host.Vga().PixelAt(x, y) != colour) return false;
    }
  }
  return true;
}

CursorBox CursorDrawn() {
  const CursorState& c = Current().cursor;
  return {c.drawnX, c.drawnY, c.width, c.height};
}

Screen WithoutCursor(const hosts::MemoryHost& host) {
  Screen screen = Capture(host);
  const CursorState& c = Current().cursor;
  for (int i = 0; i < c.height; ++i) {
    for (int j = 0; j < c.width; ++j) {
      const int x = c.drawnX + j;
      const int y = c.drawnY + i;
      // A cursor near an edge is partly off the screen. Without this test x = -1, y = 5 would give
      // index 3199, the last pixel of row 4.
      if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) continue;
      screen.pixels[static_cast<std::size_t>(y * kWidth + x)] =
          c.saveUnder[static_cast<std::size_t>(i * c.width + j)];
    }
  }
  return screen;
}

bool CursorIntact(const hosts::MemoryHost& host) {
  const CursorState& c = Current().cursor;
  for (int i = 0; i < c.height; ++i) {
    for (int j = 0; j < c.width; ++j) {
      const std::uint8_t letter = c.picture[static_cast<std::size_t>(i * c.width + j)];
      const int x = c.drawnX + j;
      const int y = c.drawnY + i;
      // Blanks in the picture are transparent and prove nothing about the screen; for other
      // letters the low four bits are the colour, so 'O' (0x4F) means 15.
      if (letter == ' ' || x < 0 || x >= kWidth || y < 0 || y >= kHeight) continue;
      if (host.Vga().PixelAt(x, y) != (letter & 15)) return false;
    }
  }
  return true;
}

bool ShowsText(const hosts::MemoryHost& host, std::string_view text, int x, int y, int foreground,
               int background) {
  hosts::MemoryHost scratch;
  scratch.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  {
    Toolkit drawing(scratch);  // current until the end of this block
    DrawTextOpaque(text, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                   static_cast<std::int16_t>(foreground), static_cast<std::int16_t>(background));
  }
  // Cells are 8 pixels wide and 12 high: three characters at x = 3 cover columns 3 to 26.
  const int right = x + 8 * static_cast<int>(text.size()) - 1;
  for (int py = y; py < y + 12; ++py) {
    for (int px = x; px <= right; ++px) {
      if (host.Vga().PixelAt(px, py) != scratch.Vga().PixelAt(px, py)) return false;
    }
  }
  return true;
}

bool MenuItemPressed(const hosts::MemoryHost& host, int slot) {
  const ButtonSlot& b = Current().buttons[static_cast<std::size_t>(slot)];
  int label = 0;
  int all = 0;
  for (int y = b.y1; y <= b.y2; ++y) {
    for (int x = b.x1; x <= b.x2; ++x) {
      ++all;
      if (host.Vga().PixelAt(x, y) == b.textColor) ++label;
    }
  }
  // A strict majority is needed: of 960 pixels at least 481 must have the label colour. An empty
  // slot fails on its kind, whatever was counted.
  return b.kind == 'm' && 2 * label > all;
}

}  // namespace tesseral::demo::testing

// A run of the whole demo on the in-memory host, driven by input steps (support/input_steps.h)
// frame by frame, with checks of the screen and the toolkit's state while the program runs.
// When the steps run out the host closes, as a window closed by the user would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "demo/program.h"
#include "support/input_steps.h"
#include "support/keystrokes.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/hosts/memory/memory_host.h"

namespace tesseral::demo::testing {

using platform::KeyStroke;
using platform::MouseButton;

namespace key = tesseral::testing::key;

// The screen's 640 x 480 colours, row by row.
struct Screen {
  std::vector<std::uint8_t> pixels;
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * 640 + x)]; }
  bool operator==(const Screen&) const = default;
};

// Holds the host, so that it is made before the steps that drive it.
struct DemoHost {
  hosts::MemoryHost host;
};

class DemoSession : public DemoHost, public tesseral::testing::InputSteps {
 public:
  DemoSession() : InputSteps(host) {}

  // Runs the program until it ends by itself or the steps run out.
  void Run();

  // True when the steps ran out and the host closed the program; false when it ended first.
  bool ClosedByHost() const { return closedByHost_; }
  const std::vector<std::string>& Console() const { return host.ConsoleLines(); }

 private:
  bool closedByHost_ = false;
};

// Helpers for the steps, valid while the program runs.
Screen Capture(const hosts::MemoryHost& host);
int Pixel(const hosts::MemoryHost& host, int x, int y);
bool RectIs(const hosts::MemoryHost& host, int x1, int y1, int x2, int y2, int colour);
// Where the cursor's picture was last drawn, and its size.
struct CursorBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
CursorBox CursorDrawn();
// The screen with the cursor's picture replaced by what lies beneath it.
Screen WithoutCursor(const hosts::MemoryHost& host);
// True when every opaque pixel of the cursor's picture is on the screen where it was drawn.
bool CursorIntact(const hosts::MemoryHost& host);
// True when the cells of the text, drawn opaquely at (x, y), show exactly that text.
bool ShowsText(const hosts::MemoryHost& host, std::string_view text, int x, int y, int foreground,
               int background);
// True when the menu item in button slot `slot` shows its pressed (inverted) look: most of
// its rectangle in its label colour.
bool MenuItemPressed(const hosts::MemoryHost& host, int slot);

}  // namespace tesseral::demo::testing

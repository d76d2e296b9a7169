#include "demo/demo_session.h"

#include <algorithm>

#include "tesseral/state/cursor_state.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"

namespace tesseral::demo::testing {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kPark = 64;
// A goto that has not arrived after this many frames has failed.
constexpr int kGotoFrames = 600;

}  // namespace

DemoSession& DemoSession::Add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

DemoSession& DemoSession::Wait(int frames) {
  return Add([left = frames](hosts::MemoryHost&) mutable { return left-- <= 0; });
}

DemoSession& DemoSession::Goto(int x, int y) {
  return Add([x, y, frames = 0](hosts::MemoryHost& h) mutable {
    const CursorState& c = Current().cursor;
    platform::MouseDriver& driver = h.Mouse();
    // The motion the driver holds is seen at the next poll; only the rest is added.
    const int dx = x - (c.x + c.hotX) - (driver.X() - kPark);
    const int dy = y - (c.y + c.hotY) - (driver.Y() - kPark);
    if (dx == 0 && dy == 0 && driver.X() == kPark && driver.Y() == kPark) return true;
    if (++frames > kGotoFrames) {
      ADD_FAILURE() << "the hot spot did not reach (" << x << ", " << y << ")";
      return true;
    }
    driver.Move(dx, dy);
    return false;
  });
}

DemoSession& DemoSession::Down(MouseButton button) {
  return Then([button](hosts::MemoryHost& h) { h.Mouse().SetButton(button, true); });
}

DemoSession& DemoSession::Up(MouseButton button) {
  return Then([button](hosts::MemoryHost& h) { h.Mouse().SetButton(button, false); });
}

DemoSession& DemoSession::Click(int x, int y, MouseButton button) {
  return Goto(x, y).Down(button).Polls(2).Up(button).Polls(2);
}

DemoSession& DemoSession::Key(KeyStroke key) {
  return Then([key](hosts::MemoryHost& h) { h.Keyboard().Push(key); });
}

DemoSession& DemoSession::Then(std::function<void(hosts::MemoryHost&)> action) {
  return Add([action = std::move(action)](hosts::MemoryHost& h) {
    action(h);
    return true;
  });
}

void DemoSession::OnFrame(hosts::MemoryHost& h) {
  while (!steps_.empty()) {
    if (!steps_.front()(h)) return;
    steps_.pop_front();
  }
  if (!closedByHost_) {
    closedByHost_ = true;
    h.SetFrameLimit(h.Frames());  // the next retrace ends the session
  }
}

void DemoSession::Run() {
  host.SetFrameHook([this](hosts::MemoryHost& h) { OnFrame(h); });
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
  return b.kind == 'm' && 2 * label > all;
}

}  // namespace tesseral::demo::testing

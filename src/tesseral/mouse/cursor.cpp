#include "tesseral/mouse/cursor.h"

#include <algorithm>
#include <utility>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/mouse_driver_calls.h"
#include "tesseral/mouse/poll_hook.h"
#include "tesseral/text/text.h"

namespace tesseral {

namespace {

constexpr std::int16_t kParkX = platform::kPointerParkX;
constexpr std::int16_t kParkY = platform::kPointerParkY;
// The picture's top-left corner stays within 0..638 and 0..478.
constexpr int kMaxCornerX = 638;
constexpr int kMaxCornerY = 478;
constexpr std::uint8_t kClear = ' ';

std::int16_t Offset(std::int16_t base, int delta) {
  return static_cast<std::int16_t>(base + delta);
}

void Park() {
  MouseSetPos(kParkX, kParkY);
}

// SetCursorShape keeps every shape within the buffers; a shape written into the state by
// other means that would overrun them is drawn and restored as no pixels at all.
bool Fits(const CursorState& c) {
  return c.width >= 0 && c.height >= 0 && c.width * c.height <= kCursorBufferSize;
}

// Calls the program's hook, once: the polls of a dialog the hook opens do not call it again.
// The hook is called from a copy, so that it may set another one.
void RunPollHook() {
  PollState& p = PollRecord();
  if (!p.hook || p.inHook) return;
  struct Running {
    PollState& p;
    explicit Running(PollState& state) : p(state) { p.inHook = true; }
    ~Running() { p.inHook = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running(p);
  const PollHook hook = p.hook;
  hook();
}

// Saves the screen pixel under the picture's pixel (j, i) of the cursor drawn at (x, y) and
// draws the picture's pixel over it; blanks are transparent.
void CoverPixel(CursorState& c, std::int16_t x, std::int16_t y, int j, int i) {
  const int k = i * c.width + j;
  const std::int16_t px = Offset(x, j), py = Offset(y, i);
  c.saveUnder[k] = static_cast<std::uint8_t>(GetPixel(px, py));
  if (c.picture[k] != kClear) PutPixel(px, py, static_cast<std::int16_t>(c.picture[k] & 15));
}

}  // namespace

void ShowCursor() {
  CursorState& c = CursorRecord();
  Park();
  c.drawnX = c.x;
  c.drawnY = c.y;
  if (!Fits(c)) return;
  for (int i = 0; i < c.height; ++i) {
    for (int j = 0; j < c.width; ++j) CoverPixel(c, c.x, c.y, j, i);
  }
}

void DrawTextBeneathCursor(std::string_view text, std::int16_t x, std::int16_t y,
                           std::int16_t foreground, std::int16_t background) {
  DrawTextOpaque(text, x, y, foreground, background);
  CursorState& c = CursorRecord();
  if (!Fits(c)) return;
  const int right = x + kCharWidth * static_cast<int>(text.size()) - 1;
  const int bottom = y + kCharHeight - 1;
  for (int i = 0; i < c.height; ++i) {
    for (int j = 0; j < c.width; ++j) {
      const int sx = c.drawnX + j;
      const int sy = c.drawnY + i;
      // Only the screen's pixels the text covered changed beneath the cursor.
      if (sx < x || sx > right || sy < y || sy > bottom || !OnScreen(sx, sy)) continue;
      CoverPixel(c, c.drawnX, c.drawnY, j, i);
    }
  }
}

void HideCursor() {
  const CursorState& c = Current().cursor;
  if (!Fits(c)) return;
  for (int i = 0; i < c.height; ++i) {
    for (int j = 0; j < c.width; ++j) {
      PutPixel(Offset(c.drawnX, j), Offset(c.drawnY, i), c.saveUnder[i * c.width + j]);
    }
  }
}

// A shape that would not fit the 1024-pixel buffers, or has a negative side, is refused
// whole: the shape, the hot spot and the driver's pointer are left as they were. A picture
// shorter than width * height is completed with blanks, so its missing pixels are clear.
void SetCursorShape(std::int16_t width, std::int16_t height, std::int16_t hotX, std::int16_t hotY,
                    std::string_view picture) {
  CursorState& c = CursorRecord();
  const int size = width * height;
  if (width < 0 || height < 0 || size > kCursorBufferSize) return;
  Park();
  c.width = width;
  c.height = height;
  c.hotX = hotX;
  c.hotY = hotY;
  const std::size_t copied = std::min<std::size_t>(picture.size(), kCursorBufferSize);
  std::copy_n(picture.begin(), copied, c.picture.begin());
  if (copied < static_cast<std::size_t>(size)) {
    std::fill(c.picture.begin() + static_cast<std::ptrdiff_t>(copied), c.picture.begin() + size,
              kClear);
  }
}

void DefaultCursor() {
  SetCursorShape(10, 10, 0, 0, ArrowPicture);
  MoveCursor(120, 160);
}

void MoveCursor(std::int16_t x, std::int16_t y) {
  CursorState& c = CursorRecord();
  c.x = x;
  c.y = y;
  ShowCursor();
}

std::int16_t PollMouse(std::int16_t& x, std::int16_t& y, std::int16_t& left, std::int16_t& right) {
  CursorState& c = CursorRecord();
  std::int16_t mx = 0, my = 0;
  const std::int16_t word = MouseReadMotion(mx, my);
  Park();
  c.leftDown = (word & 1) ? 1 : 0;
  c.rightDown = (word & 2) ? 1 : 0;
  // Summed wide so that a corner placed far off the screen is clamped, not wrapped around.
  int nx = c.x + (mx - kParkX);
  int ny = c.y + (my - kParkY);
  if (nx > kMaxCornerX) nx = kMaxCornerX;
  if (nx < 0) nx = 0;
  if (ny > kMaxCornerY) ny = kMaxCornerY;
  if (ny < 0) ny = 0;
  c.x = static_cast<std::int16_t>(nx);
  c.y = static_cast<std::int16_t>(ny);
  WaitRetrace();
  if (c.x != c.drawnX || c.y != c.drawnY) {
    HideCursor();
    ShowCursor();
  }
  WaitRetrace();
  RunPollHook();
  x = c.x;
  y = c.y;
  left = c.leftDown;
  right = c.rightDown;
  return word;
}

// The machine beneath may have no retrace bit to read: the host marks each retrace itself
// and returns from WaitRetrace at its end, which keeps every poll at two display frames.
// The host may have destroyed the toolkit meanwhile (a test's frame hook): the loop that
// waited then ends, touching nothing of it.
void WaitRetrace() {
  ++PollRecord().retraces;
  const Toolkit& toolkit = Current();
  const std::uint64_t serial = toolkit.Serial();
  toolkit.host.WaitRetrace();
  if (!ToolkitAlive(serial)) throw NoToolkit();
}

PollHook SetPollHook(PollHook hook) {
  PollState& p = PollRecord();
  PollHook before = std::move(p.hook);
  p.hook = std::move(hook);
  return before;
}

std::uint64_t RetraceCount() {
  return Current().polling.retraces;
}

}  // namespace tesseral

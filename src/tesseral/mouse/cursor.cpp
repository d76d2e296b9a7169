#include "tesseral/mouse/cursor.h"

#include <algorithm>
#include <utility>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/mouse/mouse_driver_calls.h"
#include "tesseral/mouse/poll_hook.h"
#include "tesseral/platform/planar_display.h"
#include "tesseral/text/text.h"

namespace tesseral {

namespace {

constexpr std::int16_t kParkX = platform::kPointerParkX;
constexpr std::int16_t kParkY = platform::kPointerParkY;
// The picture's top-left corner stays within 0..638 and 0..478.
constexpr int kMaxCornerX = 638;
constexpr int kMaxCornerY = 478;
constexpr std::uint8_t kClear = ' ';

void Park() {
  MouseSetPos(kParkX, kParkY);
}

// SetCursorShape keeps every shape within the buffers; a shape written into the state by
// other means that would overrun them is drawn and restored as no pixels at all.
bool Fits(const CursorState& c) {
  return c.width >= 0 && c.height >= 0 && c.width * c.height <= kCursorBufferSize;
}

// Calls the program's hook, once: the polls of a dialog the hook opens do not call it again.
// The hook is called from a copy, so that it may set another one. It may destroy the
// toolkit, or make another one current: the flag is then put back only on a toolkit that
// still lives, and the poll ends with NoToolkit instead of going on with either.
void RunPollHook() {
  PollState& p = PollRecord();
  if (!p.hook || p.inHook) return;
  const std::uint64_t serial = Current().Serial();
  {
    struct Running {
      PollState& p;
      std::uint64_t serial;
      Running(PollState& state, std::uint64_t s) : p(state), serial(s) { p.inHook = true; }
      ~Running() {
        if (ToolkitAlive(serial)) p.inHook = false;
      }
      Running(const Running&) = delete;
      Running& operator=(const Running&) = delete;
    } running(p, serial);
    const PollHook hook = p.hook;
    hook();
  }
  RequireCurrentToolkit(serial);
}

// The pixels (j, i) of the cursor's picture, drawn with its corner at (x, y), that fall on
// the screen within columns left..right and rows top..bottom: j0..j1 by i0..i1. A picture
// of any width has at most 1024 pixels, so x + j never needs the 16-bit wrap: a column that
// would wrap lies far off the screen either way.
struct Part {
  int j0, j1, i0, i1;
  bool Empty() const { return j0 > j1 || i0 > i1; }
};

Part VisiblePart(const CursorState& c, int x, int y, int left = 0, int top = 0,
                 int right = kScreenMaxX, int bottom = kScreenMaxY) {
  if (c.width == 0) return {0, -1, 0, -1};
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min<int>(right, kScreenMaxX);
  bottom = std::min<int>(bottom, kScreenMaxY);
  return {std::max(0, left - x), std::min(c.width - 1, right - x), std::max(0, top - y),
          std::min(c.height - 1, bottom - y)};
}

// What GetPixel and PutPixel of each pixel of `part` would do, in their order: the screen
// pixel under the picture's pixel saved, and the picture's pixel drawn over it (blanks are
// transparent). Each pixel's read and write make their plane passes' register writes, the
// same ones whatever the pixel, so they are made all at once.
void Cover(CursorState& c, int x, int y, const Part& part) {
  if (part.Empty()) return;
  platform::PlanarDisplay& display = Current().display;
  int passes = 0;
  for (int i = part.i0; i <= part.i1; ++i) {
    const int k = i * c.width + part.j0;
    const int count = part.j1 - part.j0 + 1;
    display.ReadRowColours(y + i, x + part.j0, x + part.j1, c.saveUnder.data() + k);
    passes += count + display.WriteRowColours(y + i, x + part.j0, x + part.j1, c.picture.data() + k,
                                              kClear);
  }
  display.RepeatPlanePasses(passes);
}

}  // namespace

void ShowCursor() {
  CursorState& c = CursorRecord();
  Park();
  c.drawnX = c.x;
  c.drawnY = c.y;
  if (!Fits(c)) return;
  // Pixels off the screen read as 0.
  std::fill_n(c.saveUnder.begin(), c.width * c.height, std::uint8_t{0});
  Cover(c, c.x, c.y, VisiblePart(c, c.x, c.y));
}

void DrawTextBeneathCursor(std::string_view text, std::int16_t x, std::int16_t y,
                           std::int16_t foreground, std::int16_t background) {
  DrawTextOpaque(text, x, y, foreground, background);
  CursorState& c = CursorRecord();
  if (!Fits(c)) return;
  // Only the screen's pixels the text covered changed beneath the cursor.
  const int right = x + kCharWidth * static_cast<int>(text.size()) - 1;
  const int bottom = y + kCharHeight - 1;
  Cover(c, c.drawnX, c.drawnY, VisiblePart(c, c.drawnX, c.drawnY, x, y, right, bottom));
}

// PutPixel of every saved pixel, made as Cover makes its writes.
void HideCursor() {
  const CursorState& c = Current().cursor;
  if (!Fits(c)) return;
  const Part part = VisiblePart(c, c.drawnX, c.drawnY);
  if (part.Empty()) return;
  platform::PlanarDisplay& display = Current().display;
  for (int i = part.i0; i <= part.i1; ++i) {
    display.WriteRowColours(c.drawnY + i, c.drawnX + part.j0, c.drawnX + part.j1,
                            c.saveUnder.data() + i * c.width + part.j0, -1);
  }
  display.RepeatPlanePasses((part.j1 - part.j0 + 1) * (part.i1 - part.i0 + 1));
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

CursorHidden::CursorHidden() : serial_(Current().Serial()) {
  if (CursorRecord().hiddenScopes++ == 0) HideCursor();
}

// The count is given back on the scope's toolkit while it lives; the cursor is shown only on
// it as the current one, as nothing draws on a toolkit that is not.
CursorHidden::~CursorHidden() {
  if (!ToolkitAlive(serial_)) return;
  if (Current().Serial() == serial_) {
    if (--CursorRecord().hiddenScopes == 0) ShowCursor();
    return;
  }
  CleanUpOnToolkit(serial_, [] { --CursorRecord().hiddenScopes; });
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
// The host may have destroyed the toolkit meanwhile, or made another one current (a frame
// hook): the loop that waited then ends with NoToolkit, touching nothing of either.
void WaitRetrace() {
  ++PollRecord().retraces;
  const Toolkit& toolkit = Current();
  const std::uint64_t serial = toolkit.Serial();
  toolkit.host.WaitRetrace();
  RequireCurrentToolkit(serial);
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

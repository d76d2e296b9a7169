#include "tesseral/hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>
#include <type_traits>

#if defined(__linux__)
#include <cerrno>
#include <ctime>
#endif

#include "tesseral/hosts/common/screen_image.h"
#include "tesseral/hosts/files/png_image.h"
#include "tesseral/hosts/sdl/real_window_size.h"
#include "tesseral/hosts/sdl/sdl_keys.h"
#include "tesseral/hosts/window/window_text.h"

namespace tesseral::hosts {

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// Larger scales make windows no desktop has room for.
constexpr int kMaxScale = 16;

// Events are pumped at every retrace while the host is active (IdlePacing: anything that
// happened, an event, a present, a warp, within the last second): SDL finishes some of its
// work in later pumps (a focus change settles after 200 ms). Once quiet, a retrace pumps only
// when the display has something to read, and at least kPumpEvery retraces after the last
// pump for SDL's own housekeeping. Idle (quiet, nothing to present, nothing queued), the host
// sleeps through several retraces at once on the display's connection, woken early by its
// input or a signal; input that wakes it is pumped at the first retrace due after it, as
// when it slept frame by frame. A retrace about to sleep pumps first once kPumpEvery
// retraces have passed since the last pump (what it brings belongs to that retrace), and
// does not sleep if that brought something.
constexpr std::uint64_t kPumpEvery = 30;

// How long the title says what just happened (a screenshot), and how long after Alt-Enter
// the window's new size may take to come.
constexpr std::uint64_t kNoticeFrames = 180;
constexpr std::uint64_t kKeepSpotFrames = 60;

// Sleeps until `when` on the steady clock: on Linux one call to an absolute deadline.
void SleepUntil(FramePacer::Clock::time_point when) {
#if defined(__linux__)
  static_assert(std::is_same_v<FramePacer::Clock, std::chrono::steady_clock>);
  const auto since = when.time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
  timespec deadline{};
  deadline.tv_sec = static_cast<time_t>(seconds.count());
  deadline.tv_nsec = static_cast<long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
#else
  std::this_thread::sleep_until(when);
#endif
}

// Chooses among the drivers that show a window on a real display. SDL falls back to an
// invisible one when there is no display, which would run the program unseen; a driver the
// user names in SDL_VIDEODRIVER is still taken.
void PreferRealDisplays() {
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    // Without its runtime folder Wayland cannot connect, and says so on standard error.
    if (name == "wayland" && std::getenv("XDG_RUNTIME_DIR") == nullptr) continue;
    drivers += (drivers.empty() ? "" : ",") + name;
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
}

// For the window tests: TESSERAL_TEST_STOP_AT=STEP stops the process (SIGSTOP) the first
// time it comes to that step of the window's start (connected, window, renderer, open,
// shown), so that a test can take the display away there and then let it go on (SIGCONT).
// No use outside tests.
void StopAtForTests(const char* step) {
  static bool stopped = false;
  const char* at = std::getenv("TESSERAL_TEST_STOP_AT");
  if (stopped || at == nullptr || std::strcmp(at, step) != 0) return;
  stopped = true;
  std::raise(SIGSTOP);
}

}  // namespace

SdlHost::SdlHost(const WindowOptions& options)
    : WindowHost(ArgbPalette(), options.hotSpot),
      watch_(std::make_unique<DisplayWatch>()),
      name_(options.programName),
      title_(options.title) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The end signals are this host's own (EndSignals), with SIGHUP among them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The click that gives the window the focus is a click too: one click presses a button.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  PreferRealDisplays();
  // Every call from here that talks to the display is a guarded step: the display lost
  // during any of them (the X server killed as the window opens) ends the start.
  int initialized = -1;
  const bool connected = watch_->Guarded([&] { initialized = SDL_Init(SDL_INIT_VIDEO); });
  if (connected && initialized != 0) {
    const std::string reason = SDL_GetError();
    SDL_Quit();
    throw WindowUnavailable(reason);
  }
  StopAtForTests("connected");

  int scale = options.scale;
  SDL_Rect usable{};
  bool knowsDesktop = false;
  watch_->Guarded([&] { knowsDesktop = SDL_GetDisplayUsableBounds(0, &usable) == 0; });
  const int fits = knowsDesktop ? StartingScale(usable.w, usable.h) : kMaxScale;
  if (scale <= 0) {
    scale = knowsDesktop ? fits : 1;
  } else if (scale > fits && !options.fullscreen) {
    std::cerr << name_ << ": a window at --scale " << scale << " does not fit the desktop ("
              << usable.w << "x" << usable.h << "); using --scale " << fits << '\n';
    scale = fits;
  }
  scale = std::clamp(scale, 1, kMaxScale);
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    fullscreen_ = FullScreen::kDesktop;
  }
  const int width = kScreenWidth * scale;
  const int height = kScreenHeight * scale;
  const char* title = title_.c_str();
  watch_->Guarded([&] {
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               flags);
  });
  watch_->Watch(window_);
  StopAtForTests("window");
  if (window_ != nullptr) {
    watch_->Guarded([&] {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    });
  }
  watch_->Watch(window_);  // a GL renderer makes the window anew
  StopAtForTests("renderer");
  if (renderer_ != nullptr) {
    watch_->Guarded([&] {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kScreenWidth, kScreenHeight);
    });
  }
  // Without its connection SDL's teardown would talk to a display that is gone, and what
  // the broken step left half made cannot be undone: the process ends soon.
  if (watch_->ConnectionLost()) throw DisplayLostAtStart("the X server went away");
  if (texture_ == nullptr) {
    std::string reason = SDL_GetError();
    // SDL knows no pixel format for a palette display (depth 8) and says only that it has
    // no renderer for it: the depth is the reason.
    bool unsupported = false;
    if (window_ != nullptr && SDL_GetWindowPixelFormat(window_) == SDL_PIXELFORMAT_UNKNOWN) {
      if (const auto real = RealWindowSize(window_)) {
        reason = "the display's colour depth, " + std::to_string(real->depth) +
                 " bits, is not supported (a window needs 15 bits or more)";
        unsupported = true;
      }
    }
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
    if (unsupported) throw DisplayUnsupported(reason);
    throw WindowUnavailable(reason);
  }

  windowedWidth_ = width;
  windowedHeight_ = height;
  windowedX_ = SDL_WINDOWPOS_CENTERED;
  windowedY_ = SDL_WINDOWPOS_CENTERED;
  watch_->Guarded([&] {
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    SDL_ShowCursor(SDL_DISABLE);  // the toolkit draws its own cursor
    SDL_StartTextInput();
  });
  UpdateViewport();
  UpdateShiftState(static_cast<std::uint16_t>(SDL_GetModState()));
  if (watch_->ConnectionLost()) throw DisplayLostAtStart("the X server went away");
  StopAtForTests("open");
}

SdlHost::~SdlHost() {
  // Without its connection SDL's teardown would talk to a display that is gone: it is not
  // begun, or ends where the break is found (the window was gone first), and the process,
  // which ends soon, takes everything with it. The watch stays until the end: a window
  // destroyed from outside fails to be destroyed.
  const bool tornDown = watch_->Guarded([&] {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    watch_->Settle();
  });
  if (tornDown) watch_->Guarded([] { SDL_Quit(); });
  watch_.reset();
}

void SdlHost::SetDisplayMode(platform::DisplayMode mode) {
  PcMachine::SetDisplayMode(mode);
  if (DisplayLost()) return;
  if (mode == platform::DisplayMode::kText) {
    watch_->Guarded([&] { SDL_HideWindow(window_); });
    return;
  }
  // Mapping the window waits for the display's answer.
  if (!watch_->Guarded([&] { SDL_ShowWindow(window_); })) return;
  StopAtForTests("shown");
  if (fullscreen_ == FullScreen::kDesktop) ConfirmFullscreen();
  UpdateViewport();
  Kit().RepaintAll();
  repaint_ = true;
}

void SdlHost::PrintLine(std::string_view line) {
  PcMachine::PrintLine(line);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool SdlHost::ScreenShown() const {
  return !DisplayLost() && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}

bool SdlHost::ShowRows(RowSpan rows) {
  if (!rows.Empty()) {
    const SDL_Rect area{0, rows.first, kScreenWidth, rows.count};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &area, &pixels, &pitch) == 0) {
      Kit().Convert(rows, static_cast<std::uint32_t*>(pixels), pitch / 4);
      SDL_UnlockTexture(texture_);
    }
    repaint_ = true;
  }
  if (!repaint_) return false;
  repaint_ = false;
  const SDL_Rect target{viewport_.x, viewport_.y, kScreenWidth * viewport_.scale,
                        kScreenHeight * viewport_.scale};
  // Presenting goes through the GL driver to the display.
  watch_->Guarded([&] {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
  });
  return true;
}

void SdlHost::SleepUntilDue(Clock::time_point due) {
  SleepUntil(due);
}

void SdlHost::ReadEvents() {
  if (Active() || Kit().Frames() - pumpedAt_ >= kPumpEvery || !watch_->Quiet() ||
      SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) {
    PumpEvents();
  }
}

bool SdlHost::NothingWaiting() {
  return !repaint_ && !Input().Pending() && watch_->Quiet() &&
         SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE;
}

bool SdlHost::Quiet() {
  if (!NothingWaiting()) return false;
  if (Kit().Frames() - pumpedAt_ < kPumpEvery) return true;
  PumpEvents();
  return !Active() && NothingWaiting();
}

SdlHost::Clock::time_point SdlHost::IdleSleep(Clock::time_point deadline) {
  watch_->WaitForInput(deadline);
  return Clock::now();
}

void SdlHost::AfterWait() {
  if (noticeUntil_ != 0 && Kit().Frames() >= noticeUntil_) {
    noticeUntil_ = 0;
    notice_.clear();
    UpdateTitle();
  }
  if (EndSignals::Caught() != 0 || DisplayLost()) RequestClose();
}

void SdlHost::WarpPointer(WindowPoint to) {
  SDL_WarpMouseInWindow(window_, to.x, to.y);
  NoteActivity();
}

void SdlHost::PumpEvents() {
  pumpedAt_ = Kit().Frames();
  SDL_Event event;
  bool keys = false;
  while (watch_->PollEvent(event)) {
    HandleEvent(event);
    Heard();
    keys = keys || event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
  }
  Kit().EndOfKeyEvents();  // a key whose text did not come with it gets none
  if (keys) ReconcileShiftState();
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestClose();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          KeepMinimumSize(event.window.data1, event.window.data2);
          UpdateViewport();
          if (Kit().Frames() < keepSpotUntil_) KeepCursorSpot();
          repaint_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
          repaint_ = true;
          break;
        case SDL_WINDOWEVENT_HIDDEN:
          // An unmapped window loses the pointer's grab, and with it the release of a
          // button held over it: held buttons go up, as when a page loses the focus.
          Kit().ReleaseButtons();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (Kit().Captured()) ToggleCapture();
          [[fallthrough]];
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          ReconcileShiftState();
          break;
        case SDL_WINDOWEVENT_ENTER: {
          int x = 0;
          int y = 0;
          SDL_GetMouseState(&x, &y);
          if (!Kit().Captured()) Kit().PointerAt(x, y);
          break;
        }
        case SDL_WINDOWEVENT_LEAVE:
          Kit().PointerLeft();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION:
      if (Kit().Captured()) {
        Kit().PointerMoved(event.motion.xrel, event.motion.yrel);
      } else {
        Kit().PointerAt(event.motion.x, event.motion.y);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!Kit().Captured()) Kit().PointerAt(event.button.x, event.button.y);
      if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
        Kit().Button(event.button.button == SDL_BUTTON_LEFT ? platform::MouseButton::kLeft
                                                            : platform::MouseButton::kRight,
                     event.type == SDL_MOUSEBUTTONDOWN);
      }
      break;
    case SDL_SYSWMEVENT:
      watch_->Event(event);
      break;
    case SDL_KEYDOWN:
      KeyDown(event.key);
      break;
    case SDL_KEYUP:
      UpdateShiftState(event.key.keysym.mod);
      break;
    case SDL_TEXTINPUT:
      Kit().Text(CodePageFromUtf8(event.text.text));
      break;
    default:
      break;
  }
}

void SdlHost::KeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const std::uint16_t mod = key.keysym.mod;
  const bool repeat = watch_->Repeat(code, key.repeat != 0);
  if (code == SDL_SCANCODE_INSERT && !repeat) Kit().ToggleInsert();
  UpdateShiftState(mod);

  // Host keys.
  // Ctrl-F5 as well as PrintScreen, which desktops often keep for their own screenshots.
  if (code == SDL_SCANCODE_PRINTSCREEN || (code == SDL_SCANCODE_F5 && (mod & KMOD_CTRL))) {
    if (!repeat) Screenshot();
    return;
  }
  if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (mod & KMOD_ALT)) {
    if (!repeat) ToggleFullscreen();
    return;
  }
  if (code == SDL_SCANCODE_F10 && (mod & KMOD_CTRL)) {
    if (!repeat) ToggleCapture();
    return;
  }

  Kit().KeyDown(PcKeyOf(code), ModifiersOf(mod), (mod & KMOD_RALT) != 0 && (mod & KMOD_LALT) == 0,
                SDL_GetKeyFromScancode(code));
}

void SdlHost::UpdateShiftState(std::uint16_t sdlMod) {
  Kit().ShiftState(ShiftStateOf(sdlMod, Kit().InsertOn()));
}

void SdlHost::ReconcileShiftState() {
  struct ModifierKey {
    SDL_Scancode code;
    std::uint16_t mod;
  };
  static constexpr ModifierKey kModifierKeys[] = {
      {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT}, {SDL_SCANCODE_RSHIFT, KMOD_RSHIFT},
      {SDL_SCANCODE_LCTRL, KMOD_LCTRL},   {SDL_SCANCODE_RCTRL, KMOD_RCTRL},
      {SDL_SCANCODE_LALT, KMOD_LALT},     {SDL_SCANCODE_RALT, KMOD_RALT},
      {SDL_SCANCODE_MODE, KMOD_MODE}};
  auto mod = static_cast<std::uint16_t>(SDL_GetModState());
  const std::uint16_t believed = mod;
  for (const ModifierKey& key : kModifierKeys) {
    if ((mod & key.mod) != 0 && watch_->Released(key.code)) mod &= ~key.mod;
  }
  // SDL's later key events carry its modifiers: they start from the state as it is.
  if (mod != believed) SDL_SetModState(static_cast<SDL_Keymod>(mod));
  UpdateShiftState(mod);
}

void SdlHost::UpdateViewport() {
  // Without high-density drawing (not asked for) window units are the renderer's pixels,
  // so pointer positions map through the same viewport.
  int width = 0;
  int height = 0;
  watch_->Guarded([&] { SDL_GetRendererOutputSize(renderer_, &width, &height); });
  viewport_ = FitFrame(width, height);
  Kit().SetViewport(viewport_);
}

void SdlHost::KeepMinimumSize(int width, int height) {
  // The minimum size is only a hint: a window manager or a program may resize past it.
  if (width >= kScreenWidth && height >= kScreenHeight) return;
  if (fullscreen_ != FullScreen::kOff) return;
  SDL_SetWindowSize(window_, std::max(width, kScreenWidth), std::max(height, kScreenHeight));
}

void SdlHost::ToggleFullscreen() {
  if (Kit().Frames() >= keepSpotUntil_) {
    keptSpot_.reset();
    if (!Kit().Captured()) keptSpot_ = Kit().HotSpot();
  }
  if (fullscreen_ == FullScreen::kOff) {
    EnterFullscreen();
  } else {
    LeaveFullscreen();
  }
  UpdateViewport();
  KeepCursorSpot();
  keepSpotUntil_ = Kit().Frames() + kKeepSpotFrames;
  repaint_ = true;
}

void SdlHost::KeepCursorSpot() {
  // Captured, the pointer is not the cursor's.
  if (!keptSpot_ || Kit().Captured()) return;
  const int x = viewport_.x + keptSpot_->x * viewport_.scale + viewport_.scale / 2;
  const int y = viewport_.y + keptSpot_->y * viewport_.scale + viewport_.scale / 2;
  SDL_WarpMouseInWindow(window_, x, y);
  Kit().PointerAt(x, y);
  NoteActivity();
}

void SdlHost::EnterFullscreen() {
  SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::cerr << name_ << ": full screen is not available: " << SDL_GetError() << '\n';
    return;
  }
  fullscreen_ = FullScreen::kDesktop;
  ConfirmFullscreen();
}

void SdlHost::ConfirmFullscreen() {
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) return;
  if (CoversDisplay(display.w, display.h)) return;
  // Nothing answered the request (on X, no window manager), though SDL records the window
  // as full screen. Where nothing manages windows a window may size and place itself.
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);  // SDL's record as it really is
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display.x, display.y);
  SDL_SetWindowSize(window_, display.w, display.h);
  fullscreen_ = FullScreen::kOwn;
  if (CoversDisplay(display.w, display.h)) return;
  LeaveFullscreen();
  std::cerr << name_
            << ": full screen is not available: the desktop did not let the "
               "window cover its "
            << display.w << "x" << display.h << " screen; it stays a window\n";
}

bool SdlHost::CoversDisplay(int width, int height) const {
  // A window manager may take a moment to answer.
  for (int tries = 0; tries < 20; ++tries) {
    const std::optional<WindowSize> real = RealWindowSize(window_);
    if (!real) return true;  // SDL's record is all there is to go by
    if (real->width >= width && real->height >= height) return true;
    SDL_Delay(10);
  }
  return false;
}

void SdlHost::LeaveFullscreen() {
  if (fullscreen_ == FullScreen::kDesktop) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (fullscreen_ == FullScreen::kOwn) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  }
  fullscreen_ = FullScreen::kOff;
  // Back to the size it had: not every X server has a window manager to restore it.
  SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

void SdlHost::ToggleCapture() {
  const bool capture = !Kit().Captured();
  if (SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) != 0) {
    std::cerr << name_ << ": the pointer cannot be captured: " << SDL_GetError() << '\n';
    return;
  }
  Kit().SetCaptured(capture);
  UpdateTitle();
}

void SdlHost::UpdateTitle() {
  std::string title = title_;
  if (!notice_.empty()) {
    title += " (" + notice_ + ")";
  } else if (Kit().Captured()) {
    title += " (pointer captured: Ctrl-F10 releases it)";
  }
  SDL_SetWindowTitle(window_, title.c_str());
}

void SdlHost::Screenshot() {
  namespace fs = std::filesystem;
  for (int n = 1; n <= 999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "tesseral-%03d.png", n);
    std::error_code ignored;
    if (fs::exists(name, ignored)) continue;
    std::string error;
    const fs::path where = fs::absolute(name, ignored);
    if (WritePng(where, CaptureScreen(Vga()), error)) {
      std::cerr << name_ << ": screenshot written to " << where.string() << '\n';
      notice_ = std::string("screenshot ") + name + " written";
    } else {
      std::cerr << name_ << ": the screenshot could not be written: " << error << '\n';
      notice_ = "no screenshot written: see standard error";
    }
    noticeUntil_ = Kit().Frames() + kNoticeFrames;
    UpdateTitle();
    return;
  }
  std::cerr << name_
            << ": no screenshot written: tesseral-001.png to tesseral-999.png "
               "all exist in this folder\n";
  notice_ = "no screenshot written: see standard error";
  noticeUntil_ = Kit().Frames() + kNoticeFrames;
  UpdateTitle();
}

}  // namespace tesseral::hosts

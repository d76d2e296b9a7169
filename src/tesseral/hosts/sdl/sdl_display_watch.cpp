#include "tesseral/hosts/sdl/sdl_display_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <poll.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <thread>

namespace tesseral::hosts {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Xlib's handlers are process-wide: so is what they note. One window is watched at a time.
Display* watched = nullptr;
Window watchedWindow = 0;
bool connectionLost = false;
bool windowGone = false;
XErrorHandler earlierErrorHandler = nullptr;
XIOErrorHandler earlierIoHandler = nullptr;
// Where a broken connection during PollEvent returns to; armed only while SDL_PollEvent runs.
std::jmp_buf pollReturn;
volatile bool pollArmed = false;

int NoteError(Display* display, XErrorEvent* error) {
  if (display != watched) return earlierErrorHandler ? earlierErrorHandler(display, error) : 0;
  if (windowGone) return 0;  // what is asked of the window once it is gone fails
  if (error->resourceid == watchedWindow &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    windowGone = true;
    return 0;
  }
  std::fprintf(stderr, "tesseral-demo: X error %d (request %d.%d) ignored\n", error->error_code,
               error->request_code, error->minor_code);
  return 0;
}

// Called by Xlib when the connection breaks; it would print and exit. Quiet here: the
// host says what happened.
int NoteIoError(Display* display) {
  if (display != watched && earlierIoHandler != nullptr) return earlierIoHandler(display);
  return 0;
}

// Called after the I/O error handler instead of exit(): Xlib then marks the display dead and
// every later call on it returns at once. Returning into the middle of reading events is not
// safe (Xlib's event queue and SDL's handling of what it read go wrong), so within PollEvent
// it jumps back out of them; the frames skipped are C only (SDL, Xlib, xcb), and the
// connection, with whatever locks it holds, is never used again.
void NoteConnectionLost(Display*, void*) {
  connectionLost = true;
  if (pollArmed) {
    pollArmed = false;
    std::longjmp(pollReturn, 1);
  }
}

}  // namespace

DisplayWatch::DisplayWatch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  watched = info.info.x11.display;
  watchedWindow = info.info.x11.window;
  connectionLost = false;
  windowGone = false;
  earlierErrorHandler = XSetErrorHandler(NoteError);
  earlierIoHandler = XSetIOErrorHandler(NoteIoError);
  XSetIOErrorExitHandler(watched, NoteConnectionLost, nullptr);
  // DestroyNotify reaches the host as a window-system event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

DisplayWatch::~DisplayWatch() {
  if (watched == nullptr) return;
  XSetErrorHandler(earlierErrorHandler);
  XSetIOErrorHandler(earlierIoHandler);
  watched = nullptr;
}

void DisplayWatch::Event(const SDL_Event& event) {
  if (watched == nullptr || event.type != SDL_SYSWMEVENT) return;
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = message->msg.x11.event;
  if (x.type == DestroyNotify && x.xdestroywindow.window == watchedWindow) windowGone = true;
}

bool DisplayWatch::PollEvent(SDL_Event& event) {
  if (watched == nullptr) return SDL_PollEvent(&event) != 0;
  if (connectionLost) return false;
  if (setjmp(pollReturn) != 0) return false;
  pollArmed = true;
  const bool got = SDL_PollEvent(&event) != 0;
  pollArmed = false;
  return got;
}

bool DisplayWatch::ConnectionLost() const {
  return watched != nullptr && connectionLost;
}

bool DisplayWatch::Lost() const {
  return watched != nullptr && (connectionLost || windowGone);
}

bool DisplayWatch::Quiet() const {
  if (watched == nullptr || connectionLost) return false;
  if (XEventsQueued(watched, QueuedAlready) != 0) return false;
  pollfd connection{ConnectionNumber(watched), POLLIN, 0};
  return poll(&connection, 1, 0) == 0;
}

void DisplayWatch::WaitForInput(std::chrono::steady_clock::time_point deadline) const {
  using std::chrono::steady_clock;
  XFlush(watched);  // what was asked goes out before the host sleeps on the answers
  // A flush that had to wait to write may read what the display sent meanwhile into Xlib's
  // queue, where the connection no longer shows it.
  if (XEventsQueued(watched, QueuedAlready) != 0) return;
  pollfd connection{ConnectionNumber(watched), POLLIN, 0};
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) return;
    const int got = poll(&connection, 1, static_cast<int>(left.count()));
    if (got != 0) return;  // something to read, or a signal, or the connection in trouble
  }
}

void DisplayWatch::Settle() {
  if (watched != nullptr && !connectionLost) XSync(watched, False);
}

#else

DisplayWatch::DisplayWatch(SDL_Window*) {}
DisplayWatch::~DisplayWatch() = default;
void DisplayWatch::Event(const SDL_Event&) {}
bool DisplayWatch::PollEvent(SDL_Event& event) {
  return SDL_PollEvent(&event) != 0;
}
bool DisplayWatch::ConnectionLost() const {
  return false;
}
bool DisplayWatch::Lost() const {
  return false;
}
bool DisplayWatch::Quiet() const {
  return false;
}
void DisplayWatch::WaitForInput(std::chrono::steady_clock::time_point deadline) const {
  std::this_thread::sleep_until(deadline);
}
void DisplayWatch::Settle() {}

#endif

}  // namespace tesseral::hosts

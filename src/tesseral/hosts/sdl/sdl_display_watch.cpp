#include "tesseral/hosts/sdl/sdl_display_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <thread>

namespace tesseral::hosts {

namespace {

// Where a broken connection during a guarded step returns to; armed only while one runs.
// What the handlers note is process-wide, as Xlib's handlers and the signals are.
sigjmp_buf guardReturn;
volatile std::sig_atomic_t guardArmed = 0;
pthread_t guardThread;  // the thread running the step: only its faults end it
volatile std::sig_atomic_t connectionLost = 0;

}  // namespace

bool DisplayWatch::PollEvent(SDL_Event& event) {
  bool got = false;
  return Guarded([&] { got = SDL_PollEvent(&event) != 0; }) && got;
}

bool DisplayWatch::Guarded(const std::function<void()>& step) {
  if (connectionLost != 0) return false;
  if (guardArmed != 0) {  // within a step already, which the break ends as a whole
    step();
    return true;
  }
  // The signal mask is kept: a fault left by the jump would otherwise stay blocked.
  if (sigsetjmp(guardReturn, 1) != 0) return false;
  guardThread = pthread_self();
  guardArmed = 1;
  step();
  guardArmed = 0;
  return true;
}

bool DisplayWatch::ConnectionLost() const {
  return connectionLost != 0;
}

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

Display* watched = nullptr;
Window watchedWindow = 0;
bool windowGone = false;
XErrorHandler earlierErrorHandler = nullptr;
XIOErrorHandler earlierIoHandler = nullptr;
// The fault signals' handling before the watch's.
constexpr int kFaults[] = {SIGSEGV, SIGBUS};
struct sigaction earlierFault[2];

[[noreturn]] void ReturnFromStep() {
  guardArmed = 0;
  siglongjmp(guardReturn, 1);
}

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

// Called by Xlib when a connection breaks; it would print and exit. Quiet here: the host
// says what happened. Within a guarded step (the display SDL opens is the only one then)
// it ends the step; otherwise the watched display's break goes on to NoteConnectionLost.
int NoteIoError(Display* display) {
  if (guardArmed != 0) {
    connectionLost = 1;
    ReturnFromStep();
  }
  if (display != watched && earlierIoHandler != nullptr) return earlierIoHandler(display);
  return 0;
}

// Called after the I/O error handler instead of exit(): Xlib then marks the display dead and
// every later call on it returns at once.
void NoteConnectionLost(Display*, void*) {
  connectionLost = 1;
  if (guardArmed != 0) ReturnFromStep();
}

// The watched display's connection is closed at the other end, or broken: what a fault in
// a guarded step is taken to be the cause of. Only calls safe in a signal handler.
bool ConnectionBroken() {
  if (watched == nullptr) return false;
  const int fd = ConnectionNumber(watched);
  pollfd connection{fd, POLLIN, 0};
  if (poll(&connection, 1, 0) <= 0) return false;
  if ((connection.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return true;
  char byte = 0;
  const ssize_t got = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// The GL driver reads its answers beneath Xlib, and takes the missing answer of a broken
// connection for one: it faults. Within a guarded step, with the connection broken, that
// ends the step; any other fault recurs at once under the handling there was before.
void NoteFault(int signal, siginfo_t* info, void*) {
  if (guardArmed != 0 && pthread_equal(pthread_self(), guardThread) != 0 && ConnectionBroken()) {
    connectionLost = 1;
    ReturnFromStep();
  }
  for (std::size_t i = 0; i < std::size(kFaults); ++i) {
    if (kFaults[i] == signal) sigaction(signal, &earlierFault[i], nullptr);
  }
  if (info->si_code <= 0) raise(signal);  // sent by a process, not raised by an instruction
}

}  // namespace

DisplayWatch::DisplayWatch() {
  watched = nullptr;
  watchedWindow = 0;
  connectionLost = 0;
  windowGone = false;
  // Before any display is open: Xlib's own handler is not yet set on one.
  earlierIoHandler = XSetIOErrorHandler(NoteIoError);
  for (std::size_t i = 0; i < std::size(kFaults); ++i) {
    struct sigaction action {};
    action.sa_sigaction = NoteFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;  // a stack overflow's fault needs another
    sigemptyset(&action.sa_mask);
    sigaction(kFaults[i], &action, &earlierFault[i]);
  }
}

DisplayWatch::~DisplayWatch() {
  for (std::size_t i = 0; i < std::size(kFaults); ++i) {
    sigaction(kFaults[i], &earlierFault[i], nullptr);
  }
  if (watched != nullptr) XSetErrorHandler(earlierErrorHandler);
  XSetIOErrorHandler(earlierIoHandler);
  watched = nullptr;
}

void DisplayWatch::Watch(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  watchedWindow = info.info.x11.window;
  if (watched != nullptr) return;  // the same window made anew (for its renderer)
  watched = info.info.x11.display;
  earlierErrorHandler = XSetErrorHandler(NoteError);
  XSetIOErrorExitHandler(watched, NoteConnectionLost, nullptr);
  // DestroyNotify and the keys reach the host as window-system events.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void DisplayWatch::Event(const SDL_Event& event) {
  if (watched == nullptr || event.type != SDL_SYSWMEVENT) return;
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = message->msg.x11.event;
  switch (x.type) {
    case DestroyNotify:
      if (x.xdestroywindow.window == watchedWindow) windowGone = true;
      break;
    case KeyPress:
      // Autorepeat, as SDL asks of the server, presses again without releasing.
      pendingKey_ = static_cast<int>(x.xkey.keycode & 0xFF);
      pendingNew_ = !down_[static_cast<std::size_t>(pendingKey_)];
      down_[static_cast<std::size_t>(pendingKey_)] = true;
      break;
    case KeyRelease:
      down_[x.xkey.keycode & 0xFF] = false;
      break;
    default:
      break;
  }
}

bool DisplayWatch::Repeat(int sdlScancode, bool sdlRepeat) {
  if (sdlScancode < 0 || static_cast<std::size_t>(sdlScancode) >= keyOf_.size()) return sdlRepeat;
  std::uint8_t& key = keyOf_[static_cast<std::size_t>(sdlScancode)];
  if (pendingKey_ < 0) {
    // A press SDL made itself, without the display's event: a key found held as the focus
    // came back. It is down.
    if (key != 0) down_[key] = true;
    return sdlRepeat;
  }
  key = static_cast<std::uint8_t>(pendingKey_);
  pendingKey_ = -1;
  return sdlRepeat && !pendingNew_;
}

bool DisplayWatch::Released(int sdlScancode) const {
  if (sdlScancode < 0 || static_cast<std::size_t>(sdlScancode) >= keyOf_.size()) return false;
  const std::uint8_t key = keyOf_[static_cast<std::size_t>(sdlScancode)];
  return key != 0 && !down_[key];
}

bool DisplayWatch::Lost() const {
  return connectionLost != 0 || windowGone;
}

bool DisplayWatch::Quiet() const {
  if (watched == nullptr || connectionLost != 0) return false;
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
  if (watched != nullptr && connectionLost == 0) XSync(watched, False);
}

#else

DisplayWatch::DisplayWatch() {
  connectionLost = 0;
}
DisplayWatch::~DisplayWatch() = default;
void DisplayWatch::Watch(SDL_Window*) {}
void DisplayWatch::Event(const SDL_Event&) {}
bool DisplayWatch::Repeat(int, bool sdlRepeat) {
  return sdlRepeat;
}
bool DisplayWatch::Released(int) const {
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

// Watching the display beneath an SDL window, so that losing it ends the session instead of
// the process. On X11: a lost connection (the server gone, the client killed from outside)
// would make Xlib exit, and an X error (a request on a window destroyed from outside) would
// make it print and exit; both are noted here instead, and the host ends the session at its
// next retrace. Other X errors are reported on standard error and otherwise ignored.
//
// The watch starts before SDL opens the display: from then on the calls that talk to the
// display run as guarded steps (Guarded), which the connection breaking ends at once, both
// where Xlib notices it and where the GL driver, reading through the connection beneath
// Xlib, faults on the answer that never came. Start-up (SDL_Init, the window, its renderer)
// meets a server killed meanwhile so, and the host says the display was lost.
//
// The watch also reads the display's own key events, which SDL hides in two ways: a release
// followed at once by a press of the same key is taken for the key's autorepeat (the
// release dropped, the press marked a repeat), as every burst of synthetic keys looks; and
// a release so dropped whose press never came leaves SDL believing the key held.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

struct SDL_Window;
union SDL_Event;

namespace tesseral::hosts {

class DisplayWatch {
 public:
  // Before SDL opens the display: takes Xlib's handling of broken connections. One watch
  // at a time.
  DisplayWatch();
  // A watch begun once the window is open: its start was not watched.
  explicit DisplayWatch(SDL_Window* window) : DisplayWatch() { Watch(window); }
  ~DisplayWatch();
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

  // Watches the window's display from now on when it is an X11 one; otherwise only the
  // guarded steps are watched. Called again once SDL has made the window anew (as making
  // its renderer may), to watch the new one.
  void Watch(SDL_Window* window);

  // Runs `step`, calls that talk to the display, and returns true; or false when the
  // connection broke during it (the step ended there: neither Xlib nor SDL nor the GL driver
  // can go on safely past the break, as a logout shows) or before it (the step not run).
  // `step` keeps nothing that needs destroying on its own stack: it may be left part-way.
  bool Guarded(const std::function<void()>& step);
  // SDL_PollEvent as a guarded step: false once the connection is gone.
  bool PollEvent(SDL_Event& event);

  // A window-system event (SDL_SYSWMEVENT): notes the window's destruction and the keys.
  void Event(const SDL_Event& event);
  // For each SDL_KEYDOWN, in order: whether it is a repeat of a key held, which SDL's own
  // `repeat` says unless the display's events show the key released since its last press.
  bool Repeat(int sdlScancode, bool sdlRepeat);
  // The key of this SDL scancode was last released, as the display's events tell (false for
  // a key not yet seen pressed, and without an X11 display).
  bool Released(int sdlScancode) const;

  // The display connection is gone: nothing may be drawn or asked of it any more.
  bool ConnectionLost() const;
  // The connection, or the window on it, is gone.
  bool Lost() const;
  // Nothing from the display waits to be read: no event queued in Xlib and none on the
  // connection. Without an X11 display to look at, never quiet.
  bool Quiet() const;
  // Sleeps until `deadline` on the steady clock, or until the display has something to read
  // (or a signal comes), whichever is first. Only when Quiet(): there is an X11 display to
  // watch, and nothing from it waits.
  void WaitForInput(std::chrono::steady_clock::time_point deadline) const;
  // Waits for the answers to everything asked so far, so that their errors reach the watch
  // (SDL_Quit puts Xlib's own handler back before it closes the connection).
  void Settle();

 private:
  // The display's key events: which of its keys are down, the press whose SDL_KEYDOWN is
  // still to come (and whether it was a new press), and the key each SDL scancode is.
  std::array<bool, 256> down_{};
  int pendingKey_ = -1;
  bool pendingNew_ = false;
  std::array<std::uint8_t, 512> keyOf_{};
};

}  // namespace tesseral::hosts

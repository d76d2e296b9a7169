// Watching the display beneath an SDL window, so that losing it ends the session instead of
// the process. On X11: a lost connection (the server gone, the client killed from outside)
// would make Xlib exit, and an X error (a request on a window destroyed from outside) would
// make it print and exit; both are noted here instead, and the host ends the session at its
// next retrace. Other X errors are reported on standard error and otherwise ignored.
#pragma once

#include <chrono>

struct SDL_Window;
union SDL_Event;

namespace tesseral::hosts {

class DisplayWatch {
 public:
  // Watches the window's display when it is an X11 one; otherwise watches nothing.
  explicit DisplayWatch(SDL_Window* window);
  ~DisplayWatch();
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

  // A window-system event (SDL_SYSWMEVENT): notes the window's destruction.
  void Event(const SDL_Event& event);
  // SDL_PollEvent, except that the connection breaking while SDL reads and handles the
  // display's events ends the call at once (false): neither Xlib nor SDL can go on safely
  // past the break, as a logout (the window manager, then the X server gone) shows. Once
  // the connection is gone, false without asking SDL.
  bool PollEvent(SDL_Event& event);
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
};

}  // namespace tesseral::hosts

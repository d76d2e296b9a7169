// The toolkit context: the one owner of every piece of toolkit state.
//
// The public operations are free functions in namespace tesseral that act on the current
// toolkit. Each thread has its own: creating a Toolkit makes it the thread's current one,
// destroying it (in any order) makes the newest of the thread's others current, or none. So
// a test builds a fresh toolkit on a fresh host and starts from the program-start state, and
// two threads may each run a toolkit on a host of their own. A toolkit is used and destroyed
// on the thread that created it, as the machine it models has one program.
#pragma once

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "tesseral/platform/host.h"
#include "tesseral/state/button_slots.h"
#include "tesseral/state/cursor_state.h"
#include "tesseral/state/drawing_state.h"
#include "tesseral/state/poll_state.h"
#include "tesseral/state/widget_state.h"

namespace tesseral {

class Toolkit;
namespace detail {
Toolkit* FindToolkit(std::uint64_t serial);
}  // namespace detail

class Toolkit {
 public:
  // Starts the 640x480 graphics mode on a host still in text mode (a host already in it is
  // left as it is), so that a program draws on a screen that every host shows.
  explicit Toolkit(platform::Host& host);
  ~Toolkit();
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  platform::Host& host;
  platform::PlanarDisplay& display;

  // Each layer's record, held here so that this one object is all the toolkit's state and a
  // fresh one is the program-start state. That is why the records lie in state/, away from
  // their layers: this context lies beneath gfx .. widgets, which all use it, so what it
  // holds must lie beneath it too. Each record still has one owner, its layer: only that
  // layer's accessor below writes it (the include rules test checks), everyone reads it.
  DrawingState drawing;   // frame buffer background and bevel colours
  CursorState cursor;     // the software cursor
  PollState polling;      // the program's poll hook, the retrace count
  ButtonTable buttons{};  // the clickable slots
  WidgetState widgets;    // Btns and the variables all screens share

  // Unique in the process for its whole run, so that it names this toolkit even after it
  // is gone (ToolkitAlive).
  std::uint64_t Serial() const { return serial_; }

 private:
  friend bool ToolkitAlive(std::uint64_t serial);
  friend Toolkit* detail::FindToolkit(std::uint64_t serial);
  // The thread's toolkits in the order they were made: the newest is current.
  Toolkit* older_;
  Toolkit* newer_ = nullptr;
  const std::uint64_t serial_;
  const std::thread::id thread_;
};

// What every toolkit operation that needs the machine throws while no toolkit exists. It is
// a programming error, so it is not ignored as bad values are, but it is the same in every
// build: the call has touched nothing when it throws.
class NoToolkit : public std::logic_error {
 public:
  NoToolkit();
  // With the reason a running dialog ended: its toolkit gone, or another made current.
  explicit NoToolkit(const std::string& why);
};

namespace detail {
// The thread's current toolkit, the newest of its list, or none: the one process-wide
// variable, a pointer a thread. Only toolkit.cpp changes it; it lies here so that Current(),
// which every drawing operation calls, is inline.
extern thread_local constinit Toolkit* currentToolkit;
[[noreturn]] void ThrowNoToolkit();
}  // namespace detail

// The current toolkit, its records for reading; throws NoToolkit when there is none.
inline const Toolkit& Current() {
  const Toolkit* toolkit = detail::currentToolkit;
  if (toolkit == nullptr) [[unlikely]]
    detail::ThrowNoToolkit();
  return *toolkit;
}
// The current toolkit's records for writing, each for its owning layer alone: the drawing
// layer's (gfx), the cursor and the poll hook (mouse), the button table (buttons) and the
// widget layer's (widgets). Everything else reads them through Current() and changes them through
// the owner's operations; the include rules test holds the tree to it. Throw NoToolkit too.
DrawingState& DrawingRecord();
CursorState& CursorRecord();
PollState& PollRecord();
ButtonTable& ButtonRecord();
WidgetState& WidgetRecord();
// Whether a toolkit exists, for the look-ups that also answer without one.
bool HasToolkit();
// Whether the toolkit of this serial still exists on this thread (false once destroyed), so
// that a loop that waited for the host, which may have destroyed it, does not touch it.
bool ToolkitAlive(std::uint64_t serial);

// What a dialog checks after each wait for the host and each handler of the program's it
// called: a running dialog belongs to the toolkit it started on. Throws NoToolkit, saying
// which, when that toolkit is gone or another one is current on the thread (made by a hook
// meanwhile); the dialog then ends without touching either.
void RequireCurrentToolkit(std::uint64_t serial);

namespace detail {
// The toolkit of `serial` made current for a clean-up, the thread's newest again after it.
// A clean-up does not wait for the host, so no toolkit is made or destroyed meanwhile.
class MadeCurrent {
 public:
  explicit MadeCurrent(Toolkit& toolkit);
  ~MadeCurrent();
  MadeCurrent(const MadeCurrent&) = delete;
  MadeCurrent& operator=(const MadeCurrent&) = delete;

 private:
  Toolkit* before_;
};
}  // namespace detail

// Calls `action` on the toolkit of `serial`, made current for the call, when it still lives
// on this thread; false, nothing called, when it is gone. So a widget cleans up on the
// toolkit it opened on, whichever is current when it ends.
template <class Action>
bool OnToolkit(std::uint64_t serial, Action&& action) {
  Toolkit* toolkit = detail::FindToolkit(serial);
  if (toolkit == nullptr) return false;
  const detail::MadeCurrent made(*toolkit);
  std::forward<Action>(action)();
  return true;
}

// OnToolkit for a destructor's clean-up: one that throws is given up, since a destructor
// must not throw (and nothing more can be done while unwinding).
template <class Action>
void CleanUpOnToolkit(std::uint64_t serial, Action&& action) noexcept {
  try {
    OnToolkit(serial, std::forward<Action>(action));
  } catch (...) {  // NOLINT(bugprone-empty-catch): see above
  }
}

// A widget's clean-up for the case an exception leaves it (from a hook or a handler of the
// program's): run on the toolkit the widget opened on, if it still lives, so that the button
// table, the records and the screen are as before the widget opened. A clean-up that fails
// is given up, since a destructor must not throw; the normal close is the widget's own.
template <class CleanUp>
class OnUnwind {
 public:
  explicit OnUnwind(CleanUp cleanUp)
      : cleanUp_(std::move(cleanUp)),
        serial_(Current().Serial()),
        exceptions_(std::uncaught_exceptions()) {}
  ~OnUnwind() {
    if (std::uncaught_exceptions() > exceptions_) CleanUpOnToolkit(serial_, cleanUp_);
  }
  OnUnwind(const OnUnwind&) = delete;
  OnUnwind& operator=(const OnUnwind&) = delete;

 private:
  CleanUp cleanUp_;
  std::uint64_t serial_;
  int exceptions_;
};

}  // namespace tesseral

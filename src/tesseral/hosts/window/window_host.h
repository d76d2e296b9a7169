// The window host one derives from: the PC shown by a window system, its retrace written
// once. A host of a window system (SDL's, a browser's, a test's) derives from WindowHost and
// overrides only what its window system does: show the rows that changed, sleep until the
// next retrace (or, idle, until its input wakes it) and read the events that came, and move
// the pointer where the program put the cursor. Everything else is here or in the kit
// (window_host_kit.h). hosts/template/ is the starting point for a new host, every function
// present and commented.
//
// Each retrace, in this order:
//   - a session that has ended throws HostClosed again;
//   - the retrace is counted and, while the screen is shown, the changed rows are shown;
//   - it waits for the next retrace, due 1/60 s after the last: idle (nothing shown or heard
//     for a second, nothing to show, nothing queued, the host quiet) it sleeps through up to
//     IdlePacing::kIdleRetraces retraces at once, woken early by its input, and runs the
//     retraces that fell due in one burst; otherwise it sleeps until due and reads the events;
//   - a session to end (RequestClose) ends here: HostClosed;
//   - the input reaches the machine once (the cursor aimed at the pointer), the listener
//     hearing it; input heard during a burst waits for the first retrace due after it. Where
//     the program moved the cursor the pointer is warped there.
#pragma once

#include <cstdint>
#include <optional>

#include "tesseral/hosts/common/hot_spot_probe.h"
#include "tesseral/hosts/window/window_host_kit.h"
#include "tesseral/hosts/window/window_pacer.h"
#include "tesseral/platform/input_queue.h"
#include "tesseral/platform/pc_machine.h"

namespace tesseral::hosts {

class WindowHost : public platform::PcMachine {
 public:
  using Clock = FramePacer::Clock;

  // `palette` is the pixel format of the host's screen; `hotSpot` tells where the cursor's
  // hot spot is, for aiming (empty: nothing is aimed).
  WindowHost(const PixelPalette& palette, HotSpotProbe hotSpot);
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // The retrace, as above.
  void WaitRetrace() override;

 protected:
  // What a host overrides.
  // Whether the screen shows the frame now (its window shown, say); true unless overridden.
  // While it does not, the changes wait for it.
  virtual bool ScreenShown() const { return true; }
  // Shows `rows`, the rows changed since the last call (maybe none), converted with
  // Kit().Convert; true when the host put anything on the screen (it counts as activity).
  virtual bool ShowRows(RowSpan rows) = 0;
  // Sleeps, or yields to its event loop, until `due`.
  virtual void SleepUntilDue(Clock::time_point due);
  // Reads the events that came since the last retrace into the kit's calls (Heard for each),
  // after the sleep until due. Nothing unless overridden: a host whose events come in
  // callbacks translates them there.
  virtual void ReadEvents() {}
  // Whether the host has nothing of its own to do, so that an idle sleep may start (the base
  // has checked that nothing was heard and nothing is queued); true unless overridden.
  virtual bool Quiet() { return true; }
  // The idle sleep: sleeps until `deadline` or until input comes; returns when it woke.
  virtual Clock::time_point IdleSleep(Clock::time_point deadline);
  // Called at every retrace once its wait is over, before the session's end is looked at: a
  // host's own chores of a retrace (noticing a signal that ends the session, say).
  virtual void AfterWait() {}
  // Moves the pointer to this window position: the program moved the cursor there.
  virtual void WarpPointer(WindowPoint to) = 0;

  // What a host calls.
  WindowHostKit& Kit() { return kit_; }
  const WindowHostKit& Kit() const { return kit_; }
  // An event of the window system came: the host retraces frame by frame again.
  void Heard();
  // Something happened that keeps the host retracing frame by frame (a warp of its own).
  void NoteActivity() { idle_.NoteActivity(); }
  // Something happened within the last second (IdlePacing::kBusyFrames retraces).
  bool Active() const { return idle_.Active(); }
  // The session is to end: the retrace now under way (or the next) throws HostClosed after
  // its wait, and every retrace after it.
  void RequestClose() { closing_ = true; }
  // The session ends now, after this retrace: the next one throws at once.
  void EndSession() { closedAt_ = kit_.Frames() + 1; }
  // The retrace at which the session ended; 0 while it goes on.
  std::uint64_t ClosedAt() const { return closedAt_; }
  // Input that reaches the machine is heard there too; null for none.
  void SetInputListener(platform::InputListener* listener) { listener_ = listener; }

 private:
  WindowHostKit kit_;
  IdlePacing idle_;
  std::optional<Clock::time_point> heardAt_;  // the first event not yet delivered
  platform::InputListener* listener_ = nullptr;
  bool closing_ = false;
  std::uint64_t closedAt_ = 0;
};

}  // namespace tesseral::hosts

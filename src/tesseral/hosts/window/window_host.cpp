#include "tesseral/hosts/window/window_host.h"

#include <thread>
#include <utility>

namespace tesseral::hosts {

WindowHost::WindowHost(const PixelPalette& palette, HotSpotProbe hotSpot)
    : kit_(*this, palette, std::move(hotSpot)) {
  kit_.SetCatchUp(IdlePacing::kCatchUp);
}

void WindowHost::WaitRetrace() {
  if (closedAt_ != 0) throw platform::HostClosed();
  const std::uint64_t frame = kit_.BeginRetrace();
  if (ScreenShown() && ShowRows(kit_.ChangedRows())) idle_.NoteActivity();
  const Clock::time_point due = kit_.NextRetraceDue();
  // A retrace that fell due while the host slept through several runs at once.
  const bool atOnce = idle_.RunsAtOnce(
      due, [&] { return !heardAt_ && Input().Pending() == 0 && Quiet(); },
      [&](Clock::time_point deadline) { return IdleSleep(deadline); });
  if (!atOnce) {
    SleepUntilDue(due);
    ReadEvents();
  }
  idle_.Retraced();
  AfterWait();
  if (closing_) {
    closedAt_ = frame;
    throw platform::HostClosed();
  }
  // Input heard after a retrace of a burst fell due waits for the first retrace due after
  // it, as when the host slept frame by frame.
  if (atOnce && heardAt_ && *heardAt_ > due) return;
  heardAt_.reset();
  if (const std::optional<WindowPoint> warp = kit_.DeliverInput(listener_)) WarpPointer(*warp);
}

void WindowHost::Heard() {
  idle_.NoteActivity();
  if (!heardAt_) heardAt_ = Clock::now();
}

void WindowHost::SleepUntilDue(Clock::time_point due) {
  std::this_thread::sleep_until(due);
}

WindowHost::Clock::time_point WindowHost::IdleSleep(Clock::time_point deadline) {
  std::this_thread::sleep_until(deadline);
  return Clock::now();
}

}  // namespace tesseral::hosts

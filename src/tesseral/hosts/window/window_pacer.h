// The display's 60 Hz, as a schedule of frame starts for a host that sleeps between them.
#pragma once

#include <chrono>
#include <cstdint>

namespace tesseral::hosts {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // One frame of the 640x480 mode, exactly 1/60 s.
  using Frame = std::chrono::duration<std::int64_t, std::ratio<1, 60>>;

  explicit FramePacer(Clock::time_point start) : start_(start) {}

  // When the next frame starts, counted from the start without drift. A host that fell more
  // than the catch-up behind (a slow draw, a suspended process) is not hurried to catch up:
  // the count starts afresh from `now`.
  Clock::time_point Next(Clock::time_point now);
  // Frames a host may fall behind and still have them due at once, to run them in a burst
  // (a host that slept through several on purpose); 1 unless set.
  void SetCatchUp(int frames) { catchUp_ = frames < 1 ? 1 : frames; }

 private:
  Clock::time_point start_;
  std::int64_t frames_ = 0;
  int catchUp_ = 1;
};

// The idle policy of a window host: anything that happens (an event, a present) keeps it
// retracing frame by frame for kBusyFrames retraces; once quiet it may sleep through up to
// kIdleRetraces retraces at once, woken early by its input, and then run the retraces that
// fell due in one burst (its pacer's catch-up is kCatchUp), so that the program sees every
// retrace as before and the host wakes a few times a second instead of sixty. A change the
// program makes on its own after a quiet second shows at most kIdleRetraces late.
class IdlePacing {
 public:
  using Clock = FramePacer::Clock;
  static constexpr int kBusyFrames = 60;
  static constexpr int kIdleRetraces = 8;
  // The catch-up a host's pacer needs (FramePacer::SetCatchUp): the retraces an idle sleep
  // passed are run, not skipped.
  static constexpr int kCatchUp = kIdleRetraces + 1;

  // Something happened: frame by frame again.
  void NoteActivity() { busyFrames_ = kBusyFrames; }
  // Something happened within the last kBusyFrames retraces.
  bool Active() const { return busyFrames_ > 0; }
  // A retrace's wait is over.
  void Retraced() {
    if (busyFrames_ > 0) --busyFrames_;
  }

  // The retrace due at `due`: whether it runs at once, without waiting for `due`. It does
  // when it fell due during the last idle sleep. Otherwise, when the host is not active and
  // `quiet()` says it is quiet (asked only then: nothing to show, nothing queued), the host
  // sleeps with `sleepUntil(deadline)`, which returns when it woke, early on input; the
  // retrace runs at once if it fell due meanwhile. False: the host waits for `due` itself.
  template <class Quiet, class Sleep>
  bool RunsAtOnce(Clock::time_point due, Quiet quiet, Sleep sleepUntil) {
    if (SleptThrough(due)) return true;
    if (Active() || !quiet()) return false;
    sleptUntil_ = sleepUntil(Deadline(due));
    return SleptThrough(due);
  }

 private:
  // The latest end of an idle sleep taken at the retrace due at `due`.
  static Clock::time_point Deadline(Clock::time_point due) {
    return due + std::chrono::duration_cast<Clock::duration>(FramePacer::Frame(kIdleRetraces - 1));
  }
  // Whether the retrace due at `due` fell due during the last idle sleep.
  bool SleptThrough(Clock::time_point due) const { return due <= sleptUntil_; }

  int busyFrames_ = 0;
  Clock::time_point sleptUntil_{};
};

}  // namespace tesseral::hosts

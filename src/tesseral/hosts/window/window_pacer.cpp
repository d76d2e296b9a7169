/*
 * Computes each due time from start_ and a frame count, so rounding to clock ticks does not add
 * up.
 */
#include "tesseral/hosts/window/window_pacer.h"

namespace tesseral::hosts {

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now) {
  ++frames_;
  const Clock::time_point next =
      start_ + std::chrono::duration_cast<Clock::duration>(Frame(frames_));
  if (next + Frame(1) < now) {
    start_ = now;
    frames_ = 0;
    return now;
  }
  return next;
}

}  // namespace tesseral::hosts

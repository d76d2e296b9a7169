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
  // than a frame behind (a slow draw, a suspended process) is not hurried to catch up: the
  // count starts afresh from `now`.
  Clock::time_point Next(Clock::time_point now);

 private:
  Clock::time_point start_;
  std::int64_t frames_ = 0;
};

}  // namespace tesseral::hosts

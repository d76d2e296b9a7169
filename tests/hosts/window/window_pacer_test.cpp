#include "tesseral/hosts/window/window_pacer.h"

#include <gtest/gtest.h>

namespace tesseral::hosts {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(FramePacer, FramesFollowEachOtherAtSixtyHertzWithoutDrift) {
  const Clock::time_point start{};
  FramePacer pacer(start);
  Clock::time_point next{};
  for (int frame = 1; frame <= 600; ++frame) next = pacer.Next(next);  // always on time
  EXPECT_EQ(next - start, std::chrono::seconds(10)) << "600 frames are exactly 10 s";
}

TEST(FramePacer, AFrameAlreadyDueIsNotWaitedFor) {
  const Clock::time_point start{};
  FramePacer pacer(start);
  // 20 ms late for the first frame (16.7 ms): the next start is in the past, so no sleep.
  const Clock::time_point next = pacer.Next(start + milliseconds(20));
  EXPECT_EQ(next - start, nanoseconds(16'666'666));
}

TEST(FramePacer, AHostFarBehindStartsCountingAfresh) {
  const Clock::time_point start{};
  FramePacer pacer(start);
  const Clock::time_point late = start + milliseconds(500);  // a suspended process
  EXPECT_EQ(pacer.Next(late), late) << "goes on at once";
  EXPECT_EQ(pacer.Next(late) - late, nanoseconds(16'666'666)) << "then at the usual pace";
}

}  // namespace
}  // namespace tesseral::hosts

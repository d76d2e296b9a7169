/*
 * Checks the timing of a window host against made-up times, so nothing here really sleeps.
 * FramePacer counts in sixtieths of a second: Next takes the present time and returns when the
 * next frame starts, which may lie in the past, or counts afresh from the present when the host is
 * too far behind. IdlePacing tells whether a retrace runs at once: RunsAtOnce may ask a quiet
 * callback and call a sleep callback, and the time that sleep ended also decides for the retraces
 * that follow.
 */
#include "tesseral/hosts/window/window_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesseral::hosts {
namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(FramePacer, FramesFollowEachOtherAtSixtyHertzWithoutDrift) {
  const Clock::time_point start{};
  FramePacer pacer(start);
  Clock::time_point next{};
  // Feeding each deadline back plays a host that wakes exactly when told. A sixtieth is
  // 16,666,666.67 ns, so adding the rounded-down 16,666,666 ns 600 times would end 400 ns short of
  // 10 s.
  for (int frame = 1; frame <= 600; ++frame) next = pacer.Next(next);  // always on time
  EXPECT_EQ(next - start, std::chrono::seconds(10)) << "600 frames are exactly 10 s";
}

TEST(FramePacer, AFrameAlreadyDueIsNotWaitedFor) {
  const Clock::time_point start{};
  FramePacer pacer(start);
  // 20 ms late for the first frame (16.7 ms): the next start is in the past, so no sleep.
  const Clock::time_point next = pacer.Next(start + milliseconds(20));
  // The host is about 3.3 ms past the frame's start, less than one frame, so the count is kept.
  EXPECT_EQ(next - start, nanoseconds(16'666'666));
}

TEST(FramePacer, AHostFarBehindStartsCountingAfresh) {
  const Clock::time_point start{};
  FramePacer pacer(start);
  const Clock::time_point late = start + milliseconds(500);  // a suspended process
  // The first frame was due at 16.7 ms, so the host is some 483 ms behind, far past the one frame
  // allowed by default, and the count restarts at the time passed in.
  EXPECT_EQ(pacer.Next(late), late) << "goes on at once";
  EXPECT_EQ(pacer.Next(late) - late, nanoseconds(16'666'666)) << "then at the usual pace";
}

// The frames' length as the clock counts it.
Clock::duration Frames(double frames) {
  // Fractions of a frame count too: 3.5 frames are about 58.3 ms. The cast cuts toward zero, so
  // one frame is 16,666,666 ns, the value the pacer itself returns.
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, FramePacer::Frame::period>(frames));
}

TEST(FramePacer, AHostWithinTheCatchUpKeepsItsCountAndOneFurtherBehindStartsAfresh) {
  struct Case {
    const char* what;
    // 0 is this table's own mark for leaving SetCatchUp uncalled; it is not passed to the pacer.
    int catchUp;
    Clock::duration behind;  // how far past the next frame's start the host comes
    bool keepsCount;
  };
  const Case cases[] = {
      {"unset: one frame behind", 0, Frames(1), true},
      {"unset: past one frame", 0, Frames(1) + milliseconds(1), false},
      {"an idle host's catch-up, all of it", IdlePacing::kCatchUp, Frames(IdlePacing::kCatchUp),
       true},
      {"an idle host's catch-up, past it", IdlePacing::kCatchUp,
       Frames(IdlePacing::kCatchUp) + milliseconds(1), false},
      {"below one counts as one", -5, Frames(1) + milliseconds(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Clock::time_point start{};
    FramePacer pacer(start);
    if (c.catchUp != 0) pacer.SetCatchUp(c.catchUp);
    const Clock::time_point first = start + Frames(1);
    const Clock::time_point now = first + c.behind;
    const Clock::time_point next = pacer.Next(now);
    if (c.keepsCount) {
      EXPECT_EQ(next, first) << "the frame it missed is due at once, in its place";
      // The time has not moved between the two calls, so missed frames come back one by one, each
      // at its own start.
      EXPECT_EQ(pacer.Next(now), start + Frames(2)) << "and the one after it";
    } else {
      EXPECT_EQ(next, now) << "goes on at once";
      EXPECT_EQ(pacer.Next(now), now + Frames(1)) << "counting from now";
    }
  }
}

TEST(IdlePacing, AnythingThatHappensKeepsTheHostActiveForItsBusyFrames) {
  IdlePacing idle;
  EXPECT_FALSE(idle.Active()) << "at the start";
  idle.NoteActivity();
  // Active is read before each Retraced, so the last of the busy frames still counts as active and
  // only its Retraced ends the spell.
  for (int retrace = 1; retrace <= IdlePacing::kBusyFrames; ++retrace) {
    EXPECT_TRUE(idle.Active()) << "before retrace " << retrace;
    idle.Retraced();
  }
  EXPECT_FALSE(idle.Active()) << "after " << IdlePacing::kBusyFrames << " retraces";
  idle.NoteActivity();
  EXPECT_TRUE(idle.Active()) << "again";
}

// An idle host on a fake clock: the sleeps asked for, and when each ended.
struct FakeSleeps {
  std::vector<Clock::time_point> deadlines;
  Clock::duration wakeAfterDue{};  // when a sleep ends, counted from the retrace's due
  Clock::time_point due;
  int quietAsked = 0;
  bool quiet = true;

  bool Run(IdlePacing& idle, Clock::time_point at) {
    // Has to be set before RunsAtOnce, because the sleep callback works out its return value from
    // it.
    due = at;
    return idle.RunsAtOnce(
        at,
        [this] {
          ++quietAsked;
          return quiet;
        },
        [this](Clock::time_point deadline) {
          deadlines.push_back(deadline);
          return due + wakeAfterDue;
        });
  }
};

TEST(IdlePacing, AQuietHostSleepsThroughRetracesAndRunsThoseThatFellDueAtOnce) {
  struct Case {
    const char* what;
    bool active;
    bool quiet;
    Clock::duration wokeAfterDue;
    bool sleeps;
    // The whole frames between the due time and the waking: 3.5 frames cover the retraces due 1, 2
    // and 3 frames later, while the one 4 frames later is not yet due.
    int atOnce;  // the retraces after the first that run at once
  };
  const Case cases[] = {
      {"active: frame by frame", true, true, {}, false, 0},
      {"not quiet: frame by frame", false, false, {}, false, 0},
      {"quiet, slept to the deadline", false, true, Frames(IdlePacing::kIdleRetraces - 1), true,
       IdlePacing::kIdleRetraces - 1},
      {"woken by input in the middle", false, true, Frames(3.5), true, 3},
      {"woken by input before the retrace fell due", false, true, -milliseconds(5), true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IdlePacing idle;
    if (c.active) idle.NoteActivity();
    FakeSleeps fake;
    fake.quiet = c.quiet;
    fake.wakeAfterDue = c.wokeAfterDue;
    const Clock::time_point due = Clock::time_point{} + std::chrono::seconds(5);
    // A sleep cut short 5 ms before the due time leaves the retrace still to come, so it does not
    // run at once.
    EXPECT_EQ(fake.Run(idle, due), c.sleeps && c.wokeAfterDue >= Clock::duration::zero())
        << "whether the retrace that slept runs at once";
    EXPECT_EQ(fake.quietAsked, c.active ? 0 : 1) << "quiet asked only of a host not active";
    ASSERT_EQ(fake.deadlines.size(), c.sleeps ? 1U : 0U);
    if (c.sleeps) {
      EXPECT_EQ(fake.deadlines[0], due + Frames(IdlePacing::kIdleRetraces - 1))
          << "the sleep's latest end: the retraces of one sleep, the first included";
    }
    fake.quietAsked = 0;
    for (int later = 1; later <= c.atOnce; ++later) {
      EXPECT_TRUE(fake.Run(idle, due + Frames(later))) << "retrace " << later << " runs at once";
    }
    EXPECT_EQ(fake.quietAsked, 0) << "nor is quiet asked of those";
    // The first retrace due after the sleep decides afresh: here it sleeps again.
    fake.quiet = true;
    fake.wakeAfterDue = Frames(IdlePacing::kIdleRetraces - 1);
    const Clock::time_point next = due + Frames(c.atOnce + 1);
    const std::size_t sleepsBefore = fake.deadlines.size();
    const bool runs = fake.Run(idle, next);
    EXPECT_EQ(fake.quietAsked, c.active ? 0 : 1) << "the retrace after them asks again";
    // Nothing here calls Retraced, so the active host is still active, has not slept and is left
    // out of these checks.
    if (!c.active) {
      EXPECT_TRUE(runs);
      ASSERT_EQ(fake.deadlines.size(), sleepsBefore + 1) << "and sleeps";
      EXPECT_EQ(fake.deadlines.back(), next + Frames(IdlePacing::kIdleRetraces - 1));
    }
  }
}

}  // namespace
}  // namespace tesseral::hosts

#include "hosts/motion_feed.h"

#include <gtest/gtest.h>

namespace tesseral::hosts {
namespace {

using platform::MouseDriver;
using platform::MouseRegisters;

// The program's two driver calls, each announced to the feed first, as a host does.
class MotionFeedTest : public ::testing::Test {
 protected:
  MotionFeedTest() { Park(); }

  void Park() {
    feed.BeforeCall(driver);
    MouseRegisters regs{.ax = 4, .cx = 64, .dx = 64};
    driver.Interrupt(regs);
  }
  std::pair<int, int> Read() {
    feed.BeforeCall(driver);
    MouseRegisters regs{.ax = 3};
    driver.Interrupt(regs);
    return {regs.cx, regs.dx};
  }
  // A poll: read, then park.
  std::pair<int, int> Poll() {
    const auto at = Read();
    Park();
    return at;
  }

  MouseDriver driver;
  MotionFeed feed;
};

TEST_F(MotionFeedTest, MotionWipedOutByAParkReachesTheNextRead) {
  feed.Add(10, -5);
  Park();  // the cursor is shown again before the next poll
  Park();
  EXPECT_EQ(Poll(), std::make_pair(74, 59));
  EXPECT_EQ(Poll(), std::make_pair(64, 64)) << "read once only";
}

TEST_F(MotionFeedTest, WhatTheDriversClampCutsOffIsGone) {
  feed.Add(-1000, 1000);
  EXPECT_EQ(Poll(), std::make_pair(0, 479));
  EXPECT_EQ(Poll(), std::make_pair(64, 64));
}

TEST_F(MotionFeedTest, AimingCountsWhatTheDriverHoldsUnread) {
  driver.Move(10, 0);  // motion the program has not read yet
  feed.Aim(30, 4, driver);
  EXPECT_EQ(Poll(), std::make_pair(94, 68));
  // Aiming again before the next poll, with nothing unread, asks only for what is left.
  feed.Aim(0, 0, driver);
  EXPECT_EQ(Poll(), std::make_pair(64, 64));
}

}  // namespace
}  // namespace tesseral::hosts

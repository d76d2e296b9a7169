/*
 * Checks the thin calls to the mouse driver: reset, set position, and read position with buttons.
 * The driver is the emulated one in the host, so each test sets its state directly and then looks
 * at what the calls return.
 */
#include "tesseral/mouse/mouse_driver_calls.h"

#include "support/toolkit_fixture.h"

namespace tesseral {
namespace {

using platform::MouseButton;
using testing::ToolkitTest;

class MouseDriverCallsTest : public ToolkitTest {
 protected:
  platform::MouseDriver& Driver() { return host.Mouse(); }
};

TEST_F(MouseDriverCallsTest, ResetWithoutAHandlerReturnsZeroAndKeepsTheCount) {
  Driver().SetInstalled(false);
  // An arbitrary count that must come back untouched when no driver answers.
  std::int16_t buttons = 7;
  EXPECT_EQ(MouseReset(buttons), 0);
  EXPECT_EQ(buttons, 7);
}

TEST_F(MouseDriverCallsTest, ResetReturnsMinusOneAndTheDriversButtonCount) {
  // A count of 0 still returns -1: the result says a driver is there, not that it has buttons.
  for (int count : {2, 3, 0}) {
    Driver().SetButtonCount(count);
    Driver().Move(100, -50);
    std::int16_t buttons = -9;
    EXPECT_EQ(MouseReset(buttons), -1);
    EXPECT_EQ(buttons, count);
    EXPECT_EQ(Driver().X(), 320) << "function 0 recentres the pointer";
    EXPECT_EQ(Driver().Y(), 240);
  }
}

TEST_F(MouseDriverCallsTest, ReadAfterSetPosGivesThatPositionAndTheButtonWord) {
  struct Case {
    bool left, right;
    std::int16_t word;
  };
  for (Case c : {Case{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}}) {
    Driver().SetButton(MouseButton::kLeft, c.left);
    Driver().SetButton(MouseButton::kRight, c.right);
    MouseSetPos(64, 64);
    std::int16_t x = -1, y = -1;
    EXPECT_EQ(MouseReadMotion(x, y), c.word);
    EXPECT_EQ(x, 64);
    EXPECT_EQ(y, 64);
  }
}

TEST_F(MouseDriverCallsTest, ReadReportsMotionSinceTheLastSetPos) {
  MouseSetPos(64, 64);
  // A read gives the pointer's position, not a difference: 64 - 10 = 54 and 64 + 25 = 89. The
  // caller subtracts the position it set to get the motion.
  Driver().Move(-10, 25);
  std::int16_t x = 0, y = 0;
  MouseReadMotion(x, y);
  EXPECT_EQ(x, 54);
  EXPECT_EQ(y, 89);
  MouseSetPos(639, 0);
  Driver().Move(5, -5);  // the driver keeps its pointer on the screen
  MouseReadMotion(x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace tesseral

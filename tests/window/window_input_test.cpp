/*
 * Drives a WindowInput with desktop events and checks what the program sees through the mouse
 * driver, the keyboard and the shift state, and what the recorder logs. Events are queued first,
 * and Deliver hands over those that are due at a given frame. Motion takes one more step: each
 * host.Mouse() call lets the input feed the driver first, so Read finds it as an offset from the
 * parked position.
 */
#include "hosts/window_input.h"

#include <gtest/gtest.h>

#include <sstream>

#include "window/fed_host.h"

namespace tesseral::hosts {
namespace {

using platform::KeyStroke;
using platform::MouseButton;

class WindowInputTest : public ::testing::Test {
 protected:
  WindowInputTest() {
    Park();
    input.SetViewport({1, 0, 0});
  }

  // The toolkit parks the driver's pointer after every read and when it shows the cursor.
  void Park() {
    // Read subtracts the same 64, so a parked pointer reads as no motion.
    platform::MouseRegisters park{4, 0, 64, 64};
    host.Mouse().Interrupt(park);
  }
  // What the program's next read finds: the motion since the driver was parked.
  std::pair<int, int> Read() {
    platform::MouseRegisters read{3};
    host.Mouse().Interrupt(read);
    // Parking again makes the next read start from zero instead of repeating this motion.
    Park();
    return {read.cx - 64, read.dx - 64};
  }
  // Recorded waits count frames from the last recorded event, starting at frame 1: a first event
  // at frame 7 gives "wait 6", the next at frame 9 "wait 2".
  void Deliver(std::uint64_t frame) { input.Deliver(host, frame, &recorder); }
  // The recorded lines after the recorder's heading.
  std::string Recorded() const {
    std::string text = log.str();
    while (!text.empty() && text[0] == '#') text.erase(0, text.find('\n') + 1);
    return text;
  }

  testing::FedHost host;
  // Refers into host, and recorder writes to log, so host and log must be declared first.
  WindowInput& input = host.input;
  std::ostringstream log;
  SessionRecorder recorder{log};
};

TEST_F(WindowInputTest, TheFirstPositionOnlyLocatesThePointer) {
  input.PointerAt(300, 200);
  Deliver(2);
  EXPECT_EQ(Read(), (std::pair{0, 0}));
  input.PointerAt(310, 195);
  Deliver(4);
  EXPECT_EQ(Read(), (std::pair{10, -5}));
  EXPECT_EQ(Recorded(), "wait 3\nmove 10 -5\n");
}

// Frame position is window position less the border, divided by the scale: (43 - 40) / 2 = 1. The
// last move goes from (1, 1) to (-20, -10), hence (-21, -11).
TEST_F(WindowInputTest, PointerMovesInFramePixelsThroughScaleAndLetterbox) {
  input.SetViewport({2, 40, 20});
  input.PointerAt(40, 20);  // frame (0, 0)
  input.PointerAt(41, 21);  // still frame (0, 0)
  Deliver(1);
  EXPECT_EQ(Read(), (std::pair{0, 0}));
  input.PointerAt(43, 22);  // frame (1, 1)
  Deliver(2);
  EXPECT_EQ(Read(), (std::pair{1, 1}));
  input.PointerAt(0, 0);  // in the letterbox, left of and above the frame: (-20, -10)
  Deliver(3);
  EXPECT_EQ(Read(), (std::pair{-21, -11}));
}

// The last position is converted anew, so x goes from 150 to 151. Kept as 300, it would give a
// jump of -149.
TEST_F(WindowInputTest, ANewViewportKeepsThePointerWhereItIsWithoutMotion) {
  input.PointerAt(300, 200);
  input.SetViewport({2, 0, 0});  // full screen at scale 2: the same spot is frame (150, 100)
  input.PointerAt(302, 200);
  Deliver(1);
  EXPECT_EQ(Read(), (std::pair{1, 0}));
}

// Park itself calls host.Mouse(), which feeds the motion to the driver and then overwrites the
// position.
TEST_F(WindowInputTest, MotionThatAParkSwallowedIsReadAfterAll) {
  input.PointerAt(300, 200);
  input.PointerAt(307, 203);
  Deliver(1);
  Park();  // a cursor redraw parks the pointer before the program's next read
  EXPECT_EQ(Read(), (std::pair{7, 3}));
  EXPECT_EQ(Read(), (std::pair{0, 0})) << "read once";
}

// The driver stops at 639 and 0, which Read shows less 64, while the log holds the step itself,
// limited to 639 each way.
TEST_F(WindowInputTest, TheDriverClampsAndRecordedStepsStayWithinTheScreen) {
  input.PointerAt(0, 0);
  input.PointerAt(3000, -3000);
  Deliver(2);
  EXPECT_EQ(Read(), (std::pair{639 - 64, -64}));
  EXPECT_EQ(Recorded(), "wait 1\nmove 639 -639\n");
}

// The release waits two frames after the press, from 7 to 9, so a program polling in between sees
// the button down. The key keeps its place in the queue.
TEST_F(WindowInputTest, AClickShorterThanAPollLastsAPollAndLaterInputWaitsBehindIt) {
  input.Button(MouseButton::kLeft, true);
  input.Button(MouseButton::kLeft, false);
  input.Key({'a', 0x1E});
  Deliver(7);
  EXPECT_EQ(host.Mouse().Buttons(), 1);
  EXPECT_EQ(host.Keyboard().Size(), 0) << "the key came after the release";
  Deliver(8);
  EXPECT_EQ(host.Mouse().Buttons(), 1);
  Deliver(9);
  EXPECT_EQ(host.Mouse().Buttons(), 0);
  EXPECT_EQ(host.Keyboard().Read(), "a");
  EXPECT_FALSE(input.Pending());
  EXPECT_EQ(Recorded(), "wait 6\ndown left\nwait 2\nup left\nkey a\n");
}

// The 50 pixels are held back until the release at frame 4; fed earlier, they would move the
// pointer with the button down.
TEST_F(WindowInputTest, MotionAfterAClickWaitsSoTheClickDoesNotDrag) {
  input.PointerAt(100, 100);
  input.Button(MouseButton::kRight, true);
  input.Button(MouseButton::kRight, false);
  input.PointerAt(150, 100);
  Deliver(2);
  EXPECT_EQ(host.Mouse().Buttons(), 2);
  EXPECT_EQ(Read(), (std::pair{0, 0}));
  Deliver(4);
  EXPECT_EQ(host.Mouse().Buttons(), 0);
  EXPECT_EQ(Read(), (std::pair{50, 0}));
}

// Left is 1 and right is 2, so both presses arriving in one delivery read as 3.
TEST_F(WindowInputTest, ButtonsChangeIndependentlyAndRepeatsAreIgnored) {
  input.Button(MouseButton::kLeft, true);
  input.Button(MouseButton::kLeft, true);  // already down: nothing to wait for
  input.Button(MouseButton::kRight, true);
  Deliver(2);
  EXPECT_EQ(host.Mouse().Buttons(), 3);
}

// Alt is held and released within one delivery, so the log shows it around the key while the
// machine keeps only the final state. A key without a character reads as a zero and its scan code.
TEST_F(WindowInputTest, ShiftStateAndKeysReachTheMachine) {
  input.ShiftState(platform::shift::kAlt | platform::shift::kCapsLock);
  input.Key({0, 0x2D});
  input.ShiftState(platform::shift::kCapsLock);
  Deliver(1);
  EXPECT_EQ(host.ShiftState(), platform::shift::kCapsLock);
  EXPECT_EQ(host.Keyboard().Read(), std::string({'\0', '\x2D'}));
  EXPECT_EQ(Recorded(), "hold Alt\nkey Alt-X\nrelease Alt\n") << "lock keys are not recorded";
}

}  // namespace
}  // namespace tesseral::hosts

#include "tesseral/platform/input_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tesseral/platform/key_table.h"
#include "tesseral/platform/keyboard.h"
#include "tesseral/platform/mouse_driver.h"

namespace tesseral::platform {
namespace {

// What a read of the driver reports: the motion since the park, then parks again.
ScreenPoint Read(MouseDriver& driver) {
  MouseRegisters read{3};
  driver.Interrupt(read);
  MouseRegisters park{4, 0, kPointerParkX, kPointerParkY};
  driver.Interrupt(park);
  return {read.cx - kPointerParkX, read.dx - kPointerParkY};
}

void Park(MouseDriver& driver) {
  MouseRegisters park{4, 0, kPointerParkX, kPointerParkY};
  driver.Interrupt(park);
}

struct Log : InputListener {
  void Motion(std::uint64_t f, int dx, int dy) override {
    lines.push_back(std::to_string(f) + " move " + std::to_string(dx) + " " + std::to_string(dy));
  }
  void Button(std::uint64_t f, MouseButton b, bool down) override {
    lines.push_back(std::to_string(f) + (down ? " down " : " up ") +
                    (b == MouseButton::kLeft ? "left" : "right"));
  }
  void Key(std::uint64_t f, KeyStroke k, bool stored) override {
    lines.push_back(std::to_string(f) + " key " + std::to_string(k.character) +
                    (stored ? "" : " dropped"));
  }
  void ShiftState(std::uint64_t f, std::uint8_t before, std::uint8_t after) override {
    lines.push_back(std::to_string(f) + " shift " + std::to_string(before) + ">" +
                    std::to_string(after));
  }
  std::vector<std::string> lines;
};

class InputQueueTest : public ::testing::Test {
 protected:
  InputQueueTest() { Park(mouse); }
  void Deliver(std::uint64_t frame, std::optional<ScreenPoint> hot = std::nullopt) {
    queue.Deliver(frame, {mouse, keyboard, shift}, hot, &log);
  }

  MouseDriver mouse;
  KeyboardBuffer keyboard;
  std::uint8_t shift = 0;
  InputQueue queue;
  Log log;
};

TEST_F(InputQueueTest, ArrivedMotionSurvivesParksAndIsReadOnceAndClampedThere) {
  queue.Motion(30, -10);
  queue.Motion(5, 4);  // merged with the motion before
  Deliver(1);
  EXPECT_EQ(log.lines, std::vector<std::string>{"1 move 35 -6"});
  Park(mouse);  // a cursor redraw before the program's next read
  Park(mouse);
  EXPECT_EQ(Read(mouse), (ScreenPoint{35, -6}));
  EXPECT_EQ(Read(mouse), (ScreenPoint{0, 0})) << "read once";
  queue.Motion(-1000, 1000);
  Deliver(2);
  EXPECT_EQ(Read(mouse), (ScreenPoint{-kPointerParkX, MouseDriver::kMaxY - kPointerParkY}))
      << "the driver's clamp cuts what one read cannot carry, and the rest is gone";
  EXPECT_EQ(Read(mouse), (ScreenPoint{0, 0}));
}

TEST_F(InputQueueTest, AResetOfTheDriverForgetsMotionThatArrivedBeforeIt) {
  queue.Motion(20, 20);
  Deliver(1);
  MouseRegisters reset{0};
  mouse.Interrupt(reset);
  Park(mouse);
  EXPECT_EQ(Read(mouse), (ScreenPoint{0, 0}));
}

TEST_F(InputQueueTest, EverythingGoesInOrderAtOnceWithoutHold) {
  queue.Button(MouseButton::kLeft, true);
  queue.Key(keystroke::kA);
  queue.Button(MouseButton::kLeft, false);
  queue.ShiftState(shift::kAlt);
  queue.Button(MouseButton::kRight, false);  // no change: not delivered
  Deliver(5);
  EXPECT_FALSE(queue.Pending());
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"5 down left", "5 key 97", "5 up left", "5 shift 0>8"}));
  EXPECT_EQ(shift, shift::kAlt);
  EXPECT_EQ(keyboard.Read(), "a");
}

TEST_F(InputQueueTest, AHeldButtonHoldsBackEverythingBehindIt) {
  queue.SetButtonHold(2);
  queue.Button(MouseButton::kLeft, true);
  queue.Button(MouseButton::kLeft, false);
  queue.Motion(10, 0);
  queue.Button(MouseButton::kRight, true);
  Deliver(1);
  EXPECT_EQ(mouse.Buttons(), 1);
  EXPECT_EQ(mouse.Unread().x, 0) << "motion after the click waits: the click does not drag";
  Deliver(2);
  EXPECT_EQ(mouse.Buttons(), 1);
  Deliver(3);
  EXPECT_EQ(mouse.Buttons(), 2);
  EXPECT_EQ(mouse.Unread().x, 10);
}

TEST_F(InputQueueTest, AChangeWaitingForTheCursorLetsMotionPassAndGivesUpInTime) {
  queue.Button(MouseButton::kLeft, true, ScreenPoint{100, 50});
  queue.Key(keystroke::kK);
  queue.Motion(7, 7);
  EXPECT_EQ(queue.CursorWanted(), (ScreenPoint{100, 50}));
  Deliver(1, ScreenPoint{90, 50});
  EXPECT_EQ(mouse.Buttons(), 0);
  EXPECT_EQ(keyboard.Size(), 0) << "what came after the press waits with it";
  EXPECT_EQ(mouse.Unread().x, 7) << "motion passes: it brings the cursor there";
  Deliver(2, ScreenPoint{100, 50});
  EXPECT_EQ(mouse.Buttons(), 1);
  EXPECT_EQ(keyboard.Size(), 1);
  EXPECT_EQ(queue.CursorWanted(), std::nullopt);

  queue.Button(MouseButton::kLeft, false, ScreenPoint{300, 300});  // a cursor that never comes
  std::uint64_t frame = 3;
  while (mouse.Buttons() != 0 && frame < 100) Deliver(frame++, ScreenPoint{0, 0});
  EXPECT_EQ(frame, 3u + InputQueue::kCursorPatience + 1);
}

TEST_F(InputQueueTest, TheListenerHearsOfKeysAFullBufferDropped) {
  for (int i = 0; i < KeyboardBuffer::kCapacity + 1; ++i) queue.Key(keystroke::kZ);
  Deliver(1);
  EXPECT_EQ(log.lines.back(), "1 key 122 dropped");
  EXPECT_EQ(keyboard.Size(), KeyboardBuffer::kCapacity);
}

// A burst of clicks beyond the backlog keeps its latest clicks, whole, and what came after
// it (keys, the shift state, all the motion) arrives as soon as those few have been taken,
// not after the whole burst.
TEST_F(InputQueueTest, ABurstOfClicksKeepsItsLatestAndHoldsNothingBackForLong) {
  constexpr std::size_t kBacklog = 4;
  for (const int clicks : {1, 4, 5, 400}) {
    InputQueue burst;
    burst.SetButtonHold(2);
    burst.SetButtonBacklog(kBacklog);
    MouseDriver driver;
    Park(driver);
    KeyboardBuffer keys;
    std::uint8_t state = 0;
    Log heard;
    for (int i = 0; i < clicks; ++i) {
      burst.Motion(1, 0);
      burst.Button(MouseButton::kLeft, true, ScreenPoint{i, 0});
      burst.Button(MouseButton::kLeft, false, ScreenPoint{i, 0});
    }
    burst.Key(keystroke::kA);
    burst.ShiftState(shift::kAlt);
    const int kept = std::min<int>(clicks, kBacklog);
    EXPECT_EQ(burst.CursorWanted(), (ScreenPoint{clicks - kept, 0})) << clicks << ": the latest";
    EXPECT_EQ(burst.DroppedClicks(), static_cast<std::uint64_t>(clicks - kept));
    std::uint64_t frame = 0;
    while (burst.Pending() && frame < 10'000) {
      ++frame;
      burst.Deliver(frame, {driver, keys, state}, burst.CursorWanted(), &heard);
    }
    std::string buttons;
    int motion = 0;
    for (const std::string& line : heard.lines) {
      if (line.ends_with(" down left")) buttons += 'D';
      if (line.ends_with(" up left")) buttons += 'U';
      if (line.find(" move ") != std::string::npos)
        motion += std::stoi(line.substr(line.find("move ") + 5));
    }
    std::string pairs;
    for (int i = 0; i < kept; ++i) pairs += "DU";
    EXPECT_EQ(buttons, pairs) << clicks << " clicks: presses and releases in pairs";
    EXPECT_EQ(motion, clicks) << clicks << " clicks: no motion lost";
    EXPECT_EQ(keys.Read(), "a") << clicks;
    EXPECT_EQ(state, shift::kAlt) << clicks;
    EXPECT_LE(frame, static_cast<std::uint64_t>(4 * kept + 1)) << clicks << " clicks";
  }
}

// The bound never splits a click nor lets go of a button held: a press already delivered
// keeps its release, keys between dropped clicks stay, and without a bound nothing is
// dropped (the script runner's input).
TEST_F(InputQueueTest, TheBacklogDropsWholeClicksOnlyAndNeverKeys) {
  queue.SetButtonBacklog(2);
  queue.Button(MouseButton::kLeft, true);
  Deliver(1);  // a drag begins
  for (int i = 0; i < 6; ++i) {
    queue.Button(MouseButton::kRight, true);
    queue.Key({static_cast<std::uint8_t>('a' + i), scan::kA});
    queue.Button(MouseButton::kRight, false);
  }
  queue.Button(MouseButton::kLeft, false);
  for (std::uint64_t frame = 2; frame < 10; ++frame) Deliver(frame);
  std::string typed;
  for (std::string key = keyboard.Read(); !key.empty(); key = keyboard.Read()) typed += key;
  EXPECT_EQ(typed, "abcdef");
  EXPECT_EQ(queue.DroppedClicks(), 4u);
  std::vector<std::string> buttons;
  for (const std::string& line : log.lines) {
    if (line.find(" key ") == std::string::npos) buttons.push_back(line.substr(line.find(' ') + 1));
  }
  EXPECT_EQ(buttons, (std::vector<std::string>{"down left", "down right", "up right", "down right",
                                               "up right", "up left"}));

  InputQueue unbounded;
  for (int i = 0; i < 50; ++i) {
    unbounded.Button(MouseButton::kLeft, true);
    unbounded.Button(MouseButton::kLeft, false);
  }
  EXPECT_EQ(unbounded.DroppedClicks(), 0u);
}

// The aimer: the motion that brings the hot spot to a point, counting what is on its way,
// never more than one read carries.
TEST_F(InputQueueTest, TheAimerBringsTheHotSpotThereWithinWhatOneReadCarries) {
  struct Case {
    const char* what;
    ScreenPoint hot, target;
    ScreenPoint unread;  // arrived at the driver before
    ScreenPoint queued;  // in the queue before
    ScreenPoint aimed;
  };
  const Case cases[] = {
      {"near: all of it", {100, 100}, {130, 90}, {}, {}, {30, -10}},
      {"far left and up: what a read carries", {600, 400}, {10, 10}, {}, {}, {-64, -64}},
      {"far right and down: up to the driver's edge", {0, 0}, {638, 478}, {}, {}, {575, 415}},
      {"motion unread counts as made", {100, 100}, {130, 100}, {20, 0}, {}, {10, 0}},
      {"queued motion counts as made", {100, 100}, {130, 100}, {}, {25, 0}, {5, 0}},
      {"nothing more once a read is full", {600, 100}, {0, 100}, {-40, 0}, {-24, 0}, {0, 0}},
      {"there: unread motion is taken back", {100, 100}, {100, 100}, {7, -3}, {}, {-7, 3}},
  };
  for (const Case& c : cases) {
    MouseDriver driver;
    Park(driver);
    driver.Arrive(c.unread.x, c.unread.y);
    InputQueue q;
    q.Motion(c.queued.x, c.queued.y);
    EXPECT_EQ(q.AimAt(driver, c.hot, c.target), c.aimed) << c.what;
    EXPECT_EQ(q.QueuedMotion(), (ScreenPoint{c.queued.x + c.aimed.x, c.queued.y + c.aimed.y}))
        << c.what;
  }
}

// Aimed at every retrace and read at every second one, as a poll does, the cursor arrives
// from anywhere: one read carries 64 pixels leftwards, so the screen's width takes ten.
TEST_F(InputQueueTest, AimingEachRetraceArrivesAcrossTheScreen) {
  ScreenPoint hot{630, 470};
  const ScreenPoint target{3, 5};
  int reads = 0;
  for (std::uint64_t frame = 1; frame <= 60 && hot != target; ++frame) {
    queue.AimAt(mouse, hot, target);
    Deliver(frame);
    if (frame % 2 == 0) {
      const ScreenPoint moved = Read(mouse);
      hot = {hot.x + moved.x, hot.y + moved.y};
      ++reads;
    }
  }
  EXPECT_EQ(hot, target);
  EXPECT_EQ(reads, 10);
  EXPECT_EQ(mouse.Unread(), (ScreenPoint{})) << "no motion left over to overshoot with";
}

// A long queue (a script's lines all run in one retrace) is delivered in order in one pass:
// the keys a full buffer cannot take are dropped as they come, what waits for the cursor
// stays with everything behind it but motion, and the queue keeps only those.
TEST_F(InputQueueTest, ALongQueueGoesInOrderAndKeepsOnlyWhatWaits) {
  for (int i = 0; i < 10'000; ++i) queue.Key({static_cast<std::uint8_t>('a' + i % 26), scan::kA});
  queue.Button(MouseButton::kLeft, true, ScreenPoint{300, 300});
  queue.Key(keystroke::kZ);
  queue.Motion(5, 0);
  queue.Key(keystroke::kY);
  Deliver(1, ScreenPoint{0, 0});
  EXPECT_EQ(keyboard.Size(), 15) << "the buffer took what it holds";
  EXPECT_EQ(log.lines.size(), 10'001u) << "every key before the click, and the motion";
  EXPECT_EQ(log.lines[0], "1 key 97");
  EXPECT_EQ(log.lines[15], "1 key 112 dropped");
  EXPECT_EQ(log.lines.back(), "1 move 5 0");
  EXPECT_EQ(queue.Size(), 3u) << "the click and the two keys behind it";
  while (keyboard.Size() > 0) keyboard.Read();
  Deliver(2, ScreenPoint{300, 300});
  EXPECT_EQ(queue.Size(), 0u);
  EXPECT_EQ(mouse.Buttons(), 1);
  EXPECT_EQ(keyboard.Read(), "z");
  EXPECT_EQ(keyboard.Read(), "y");
}

}  // namespace
}  // namespace tesseral::platform

#include "demo/mouse_dialog.h"

#include <gtest/gtest.h>

#include "demo/demo_session.h"
#include "tesseral/widgets/btns.h"

namespace tesseral::demo {
namespace {

using namespace testing;  // the demo session and its checks

constexpr int kFirstShape = 31;

tesseral::testing::InputSteps& ToMenuScreen(DemoSession& s) {
  return s.Polls(2).Click(38, 25).Polls(2);
}

bool ShapesOpen() {
  return Current().buttons[kFirstShape].kind == 'm' && Current().buttons[34].kind == 'm';
}
bool ShapesGone() {
  for (int slot = kFirstShape; slot <= 34; ++slot) {
    if (Current().buttons[slot].kind != 0) return false;
  }
  return true;
}
bool QuestionOpen() {
  return Current().buttons[141].kind == 't';
}

// The installed shape, as its size and hot spot, on both sides of the toolkit.
void ExpectShape(int width, int height, int hotX, int hotY) {
  const CursorState& c = Current().cursor;
  EXPECT_EQ(c.width, width);
  EXPECT_EQ(c.height, height);
  EXPECT_EQ(c.hotX, hotX);
  EXPECT_EQ(c.hotY, hotY);
  EXPECT_EQ(Widgets().HotX, hotX);
  EXPECT_EQ(Widgets().HotY, hotY);
}

// Enter in the menu tries the first item, Enter in the question keeps it: the arrow, put
// at (120, 160) wherever the cursor was.
TEST(MouseShapes, EnterTwiceKeepsTheArrowAtItsStartingPlace) {
  DemoSession s;
  ToMenuScreen(s).Goto(400, 300).Key(key::kAltM).Polls(3).Key(key::kEnter).Polls(3);
  s.Then([](hosts::MemoryHost&) {
    EXPECT_TRUE(QuestionOpen());
    EXPECT_EQ(Current().cursor.x, 120);
    EXPECT_EQ(Current().cursor.y, 160);
  });
  s.Key(key::kEnter).Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_FALSE(QuestionOpen());
    EXPECT_TRUE(ShapesGone());
    EXPECT_EQ(Widgets().CursorShape, 1);
    ExpectShape(10, 10, 0, 0);
    EXPECT_TRUE(testing::CursorIntact(h));
  });
  s.Run();
}

// The target kept with "OK"; the next visit starts on the first item all the same, and the
// little arrow tried there and cancelled puts the target back where the cursor stands.
TEST(MouseShapes, OneShapeKeptAndAnotherCancelled) {
  DemoSession s;
  ToMenuScreen(s).Key(key::kAltM).Polls(3).Key(key::kDown).Polls(2).Key(key::kEnter).Polls(3);
  s.Then([](hosts::MemoryHost&) {
    EXPECT_TRUE(QuestionOpen());
    ExpectShape(11, 11, 5, 5);
    EXPECT_EQ(Widgets().CursorShape, 1) << "only tried so far";
  });
  s.Key(key::kEnter).Polls(3).Then([](hosts::MemoryHost&) {
    EXPECT_EQ(Widgets().CursorShape, 2);
    ExpectShape(11, 11, 5, 5);
  });
  s.Goto(450, 350).Key(key::kAltM).Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_TRUE(testing::MenuItemPressed(h, kFirstShape));
  });
  s.Key(key::kDown).Polls(2).Key(key::kDown).Polls(2).Key(key::kEnter).Polls(3);
  s.Then([](hosts::MemoryHost&) { ExpectShape(10, 5, 0, 3); });
  // Right moves the question's focus to "Cancel".
  s.Key(key::kRight).Polls(2).Key(key::kEnter).Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_FALSE(QuestionOpen());
    EXPECT_TRUE(ShapesGone());
    EXPECT_EQ(Widgets().CursorShape, 2);
    ExpectShape(11, 11, 5, 5);
    EXPECT_EQ(Current().cursor.x + 5, 450) << "the shape changes in place";
    EXPECT_TRUE(testing::CursorIntact(h));
  });
  s.Run();
}

// Cancelling a shape while the arrow is kept puts the arrow back at (120, 160).
TEST(MouseShapes, CancelWithTheArrowKeptReinstallsIt) {
  DemoSession s;
  ToMenuScreen(s).Goto(400, 300).Key(key::kAltM).Polls(3).Key(key::kUp).Polls(2);
  s.Key(key::kEnter).Polls(3).Then([](hosts::MemoryHost&) { ExpectShape(4, 7, 0, 3); });
  s.Key(key::kLeft).Polls(2).Key(key::kEnter).Polls(3).Then([](hosts::MemoryHost&) {
    EXPECT_EQ(Widgets().CursorShape, 1);
    ExpectShape(10, 10, 0, 0);
    EXPECT_EQ(Current().cursor.x, 120);
    EXPECT_EQ(Current().cursor.y, 160);
  });
  s.Run();
}

// Clicks outside the four items leave the menu open; only Escape or a choice close it.
TEST(MouseShapes, ClicksOutsideKeepTheMenuOpenAndEscapeClosesIt) {
  DemoSession s;
  ToMenuScreen(s)
      .Key(key::kAltM)
      .Polls(3)
      .Click(400, 300)
      .Click(261, 6)
      .Then([](hosts::MemoryHost&) {
        EXPECT_TRUE(ShapesOpen());
        EXPECT_FALSE(QuestionOpen());
      });
  s.Key(key::kEscape).Polls(2).Then([](hosts::MemoryHost&) {
    EXPECT_TRUE(ShapesGone());
    EXPECT_EQ(Widgets().CursorShape, 1);
    ExpectShape(10, 10, 0, 0);
  });
  s.Run();
}

// With the mouse: a click moves the highlight, a second click tries the shape, and the
// question is answered with the tried shape's own hot spot.
TEST(MouseShapes, TwoClicksTryAShapeAndAClickOnOKKeepsIt) {
  DemoSession s;
  ToMenuScreen(s).Key(key::kAltM).Polls(3).Click(100, 33).Then([](hosts::MemoryHost& h) {
    EXPECT_TRUE(testing::MenuItemPressed(h, 32));
    EXPECT_FALSE(QuestionOpen());
  });
  s.Click(100, 33).Polls(1).Then([](hosts::MemoryHost&) {
    EXPECT_TRUE(QuestionOpen());
    ExpectShape(11, 11, 5, 5);
  });
  s.Click(286, 257).Polls(2).Then([](hosts::MemoryHost&) {
    EXPECT_FALSE(QuestionOpen());
    EXPECT_EQ(Widgets().CursorShape, 2);
  });
  s.Run();
}

}  // namespace
}  // namespace tesseral::demo

#include "demo/dialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include "demo/demo_session.h"
#include "demo/status_lines.h"
#include "tesseral/widgets/btns.h"

namespace tesseral::demo {
namespace {

using namespace testing;  // the demo session and its checks

constexpr int kBlue = 31, kGreen = 32, kWhite = 37;

// Leaves the launch screen by clicking its menu picture. It returns the steps, so a test can go on
// chaining from the menu screen.
tesseral::testing::InputSteps& ToMenuScreen(DemoSession& s) {
  return s.Polls(2).Click(38, 25).Polls(2);
}

// Looks at the two end slots only, while SchemesGone checks all seven, so a menu that is partly
// removed counts as neither open nor gone.
bool SchemesOpen() {
  return Current().buttons[kBlue].kind == 'm' && Current().buttons[kWhite].kind == 'm';
}
bool SchemesGone() {
  for (int slot = kBlue; slot <= kWhite; ++slot) {
    if (Current().buttons[slot].kind != 0) return false;
  }
  return true;
}
bool MessageOpen() {
  return Current().buttons[140].kind == 't';
}

// Enter at once applies " Blue": the scheme letter 'b' sets the bevel colours, and the
// message box, framed in them, shows "New Colors" in 10 on 0. Closing it puts back the
// screen under it, and the items vanish into the background.
TEST(BoxColors, EnterAtOnceAppliesBlueAndTheMessageBoxRestoresTheScreen) {
  DemoSession s;
  // The checks run later, inside s.Run(), so the two lambdas share one Screen through the pointer:
  // the first fills it and the last compares with it.
  auto before = std::make_shared<Screen>();
  ToMenuScreen(s).Key(key::kLeft).Polls(1).Key(key::kLeft).Polls(2);
  // Taken after the Left keys, so that the bar already has the look it returns to when the menu
  // closes. The cursor is left out on both sides of the comparison.
  s.Then([before](hosts::MemoryHost& h) { *before = testing::WithoutCursor(h); });
  s.Key(key::kEnter).Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_TRUE(SchemesOpen());
    EXPECT_TRUE(testing::MenuItemPressed(h, kBlue)) << "the first item starts highlighted";
  });
  // The first Enter opened the menu; this second one applies the highlighted item, and a third
  // closes the message.
  s.Key(key::kEnter).Polls(3).Then([](hosts::MemoryHost& h) {
    const WidgetState& w = Widgets();
    EXPECT_EQ(w.SchemeName, "b");
    EXPECT_EQ(Current().drawing.LightColor, 9);
    EXPECT_EQ(Current().drawing.DarkColor, 1);
    ASSERT_TRUE(MessageOpen());
    EXPECT_TRUE(ShowsText(h, "New Colors", 280, 220, 10, 0));
    EXPECT_EQ(Pixel(h, 222, 202), 1) << "the sunken frame in the new scheme";
    EXPECT_EQ(Pixel(h, 419, 279), 9);
    EXPECT_TRUE(SchemesOpen()) << "the menu stays while the message is shown";
  });
  s.Key(key::kEnter).Polls(3).Then([before](hosts::MemoryHost& h) {
    EXPECT_FALSE(MessageOpen());
    EXPECT_TRUE(SchemesGone());
    EXPECT_EQ(testing::WithoutCursor(h), *before);
  });
  s.Run();
}

TEST(BoxColors, UpAndDownWrapRoundTheSevenItems) {
  DemoSession s;
  ToMenuScreen(s).Key(key::kAltB).Polls(3).Key(key::kUp).Polls(2).Then([](hosts::MemoryHost& h) {
    EXPECT_TRUE(testing::MenuItemPressed(h, kWhite));
    EXPECT_FALSE(testing::MenuItemPressed(h, kBlue));
  });
  s.Key(key::kDown).Polls(2).Then([](hosts::MemoryHost& h) {
    EXPECT_TRUE(testing::MenuItemPressed(h, kBlue));
    EXPECT_FALSE(testing::MenuItemPressed(h, kWhite));
    EXPECT_FALSE(MessageOpen());
  });
  // From slot 31 the first Up wraps to 37 and the second reaches 36, the item with scheme letter
  // 'y'.
  s.Key(key::kUp).Polls(2).Key(key::kUp).Polls(2).Key(key::kEnter).Polls(3);
  s.Then([](hosts::MemoryHost&) { EXPECT_EQ(Widgets().SchemeName, "y"); });
  s.Run();
}

// Escape, a click outside the items or on the bar beneath close the menu unchanged; Space
// does nothing.
TEST(BoxColors, LeavingChangesNothingAndShowsNoMessage) {
  struct Case {
    const char* name;
    // Queues the steps that close the menu; like all steps they take effect only in s.Run().
    std::function<void(DemoSession&)> leave;
  };
  const Case cases[] = {
      {"Escape", [](DemoSession& s) { s.Key(key::kEscape).Polls(2); }},
      {"click below", [](DemoSession& s) { s.Click(400, 300); }},
      {"click on the bar", [](DemoSession& s) { s.Click(261, 6); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoSession s;
    auto messageSeen = std::make_shared<bool>(false);
    // Down moves the highlight off the first item, so leaving is tested with a changed selection;
    // green still highlighted afterwards shows that Space neither moved nor applied it.
    ToMenuScreen(s).Key(key::kAltB).Polls(3).Key(key::kDown).Key(key::kSpace).Polls(3);
    s.Then([](hosts::MemoryHost& h) { EXPECT_TRUE(testing::MenuItemPressed(h, kGreen)); });
    c.leave(s);
    // Samples on five successive calls, returning true on the fifth, so a message that showed only
    // briefly would still be noticed. A single check at the end could miss it.
    s.Add([messageSeen, polls = 0](hosts::MemoryHost&) mutable {
      *messageSeen = *messageSeen || MessageOpen();
      return ++polls > 4;
    });
    s.Then([messageSeen](hosts::MemoryHost& h) {
      EXPECT_FALSE(*messageSeen);
      EXPECT_TRUE(SchemesGone());
      EXPECT_EQ(Widgets().SchemeName, "white");
      EXPECT_EQ(Current().drawing.LightColor, 15);
      EXPECT_TRUE(RectIs(h, 177, 40, 256, 104, 0)) << "the items are erased";
    });
    s.Run();
  }
}

// With the mouse the first click moves the highlight and a second one applies it.
TEST(BoxColors, TwoClicksApplyAnotherScheme) {
  DemoSession s;
  // The menu opens with blue highlighted, so this click on green only moves the highlight; the
  // same point clicked again then applies it.
  ToMenuScreen(s).Key(key::kAltB).Polls(3).Click(210, 33).Then([](hosts::MemoryHost& h) {
    EXPECT_TRUE(testing::MenuItemPressed(h, kGreen));
    EXPECT_FALSE(MessageOpen());
  });
  s.Click(210, 33).Polls(1).Then([](hosts::MemoryHost&) {
    EXPECT_TRUE(MessageOpen());
    EXPECT_EQ(Widgets().SchemeName, "g");
  });
  s.Click(320, 255).Polls(2).Then([](hosts::MemoryHost&) {
    EXPECT_FALSE(MessageOpen());
    EXPECT_TRUE(SchemesGone());
    EXPECT_EQ(Current().drawing.LightColor, 10) << "the scheme stays for what is drawn next";
  });
  s.Run();
}

// The colour list from the launch screen's title band. Confirming the colour already set
// changes nothing, so the key-code line, which only events redraw, is still there.
TEST(ColorSelect, TheSameColourConfirmedDoesNotClearTheScreen) {
  DemoSession s;
  // (10, 6) is 9 right and 3 down from the colour control's corner at (1, 3), inside the title
  // band's rows 0 to 8, so the list opens instead of a colour being set. Enter then confirms the
  // entry for the current colour, 0.
  s.Polls(2).Click(10, 6).Goto(400, 420).Polls(1).Key(key::kEnter).Polls(3);
  s.Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Current().buttons[121].kind, 0) << "the list is closed";
    EXPECT_EQ(Widgets().BackColor, 0);
    EXPECT_TRUE(ShowsText(h, " 0    ", kStatusX, kKeyLineY, 10, 0));
  });
  s.Run();
}

TEST(ColorSelect, BrightWhiteConfirmedClearsTheWholeScreenToFifteen) {
  DemoSession s;
  // Up from " Dark Black" wraps to " Bright White".
  s.Polls(2).Click(10, 6).Goto(400, 420).Key(key::kUp).Polls(2).Key(key::kEnter).Polls(3);
  s.Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Widgets().BackColor, 15);
    EXPECT_EQ(Current().drawing.ScreenBackground, 15);
    // The rectangle ends at row 410, above the point (400, 420) where the cursor was parked, so
    // that its picture does not spoil the check.
    EXPECT_TRUE(RectIs(h, 0, 40, 639, 410, 15));
    EXPECT_TRUE(RectIs(h, kStatusX, kKeyLineY, 100, kKeyLineY + 11, 15))
        << "the key-code line is wiped until the next event";
    EXPECT_TRUE(ShowsText(h, " 0 ", kStatusX, kShiftLineY, 10, 0)) << "redrawn on every pass";
    EXPECT_EQ(Pixel(h, 560, 5), 4) << "the launch screen is built again";
  });
  s.Run();
}

TEST(ColorSelect, QuitKeepsTheColourEvenAfterTheSelectionMoved) {
  DemoSession s;
  // The two Downs only move the selection; Escape then leaves without confirming, so BackColor
  // must still be 0.
  s.Polls(2).Click(10, 6).Key(key::kDown).Polls(1).Key(key::kDown).Polls(1).Key(key::kEscape);
  s.Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Current().buttons[121].kind, 0);
    EXPECT_EQ(Widgets().BackColor, 0);
    // This area overlaps the right part of the list's frame, so it also shows that the closed list
    // was wiped.
    EXPECT_TRUE(RectIs(h, 100, 100, 600, 400, 0));
  });
  s.Run();
}

}  // namespace
}  // namespace tesseral::demo

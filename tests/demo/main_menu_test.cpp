#include "demo/main_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "demo/demo_session.h"
#include "tesseral/widgets/btns.h"

namespace tesseral::demo {
namespace {

using platform::KeyStroke;
using namespace testing;  // the demo session and its checks

constexpr int kExit = 21, kMouse = 22, kColors = 23, kBoxes = 24, kAbout = 25;
constexpr int kBarY = 6;
// The middle of each item, by slot.
int ItemX(int slot) {
  constexpr int kMiddles[] = {33, 85, 145, 205, 261};
  return kMiddles[slot - kExit];
}

tesseral::testing::InputSteps& ToMenuScreen(DemoSession& s) {
  return s.Polls(2).Click(38, 25).Polls(2);
}

// The menu screen, then the keys, each read in the two polls after it.
tesseral::testing::InputSteps& KeysOnMenuScreen(DemoSession& s,
                                                const std::vector<KeyStroke>& keys) {
  ToMenuScreen(s);
  for (KeyStroke k : keys) s.Key(k).Polls(2);
  return s;
}

// The bar item shown pressed: 0 for none, -1 for more than one.
int Selected(const hosts::MemoryHost& h) {
  int found = 0;
  for (int slot = kExit; slot <= kAbout; ++slot) {
    if (!testing::MenuItemPressed(h, slot)) continue;
    found = found == 0 ? slot : -1;
  }
  return found;
}

bool OnMenuScreen() {
  return Current().buttons[kExit].kind == 'm';
}
bool OnLaunchScreen() {
  return Current().buttons[1].kind == 't' && !OnMenuScreen();
}
bool AboutOpen() {
  return Current().buttons[125].kind == 'p';
}
bool ListOpen() {
  return Current().buttons[121].kind == 't';
}
// The drop-down menus' items start at slot 31; the colour list registers them as radios.
bool DropDownOpen(int items) {
  return Current().buttons[31].kind == 'm' && Current().buttons[30 + items].kind == 'm' &&
         (items == 7 || Current().buttons[31 + items].kind == 0);
}

// Left and Right move the selection round the bar; from nothing, Right starts at " eXit"
// and Left at " About".
TEST(MainMenuKeys, LeftAndRightWrapAroundTheBar) {
  struct Case {
    const char* name;
    std::vector<KeyStroke> keys;
    int selected;
  };
  const Case cases[] = {
      {"Right from nothing", {key::kRight}, kExit},
      {"Left from nothing", {key::kLeft}, kAbout},
      {"Right on About", {key::kLeft, key::kRight}, kExit},
      {"Left on eXit", {key::kRight, key::kLeft}, kAbout},
      {"Right twice", {key::kRight, key::kRight}, kMouse},
      {"Left three times", {key::kLeft, key::kLeft, key::kLeft}, kColors},
      {"round the bar",
       {key::kRight, key::kRight, key::kRight, key::kRight, key::kRight, key::kRight},
       kExit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoSession s;
    KeysOnMenuScreen(s, c.keys).Then([c](hosts::MemoryHost& h) {
      EXPECT_EQ(Selected(h), c.selected);
      EXPECT_TRUE(OnMenuScreen());
      EXPECT_FALSE(AboutOpen() || ListOpen());
    });
    s.Run();
  }
}

TEST(MainMenuKeys, EnterAndDownOpenTheSelectedItemButNotFromNothing) {
  struct Case {
    const char* name;
    std::vector<KeyStroke> keys;
    bool (*state)();
  };
  const Case cases[] = {
      {"Enter with nothing selected", {key::kEnter}, OnMenuScreen},
      {"Down with nothing selected", {key::kDown}, OnMenuScreen},
      {"Down on eXit", {key::kRight, key::kDown}, OnMenuScreen},
      {"Enter on eXit", {key::kRight, key::kEnter}, OnLaunchScreen},
      {"Down on About", {key::kLeft, key::kDown}, AboutOpen},
      {"Enter on Colors", {key::kLeft, key::kLeft, key::kLeft, key::kEnter}, ListOpen},
      {"Down on Mouse", {key::kRight, key::kRight, key::kDown}, [] { return DropDownOpen(4); }},
      {"Enter on Boxes", {key::kLeft, key::kLeft, key::kEnter}, [] { return DropDownOpen(7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoSession s;
    KeysOnMenuScreen(s, c.keys).Polls(2).Then([c](hosts::MemoryHost&) { EXPECT_TRUE(c.state()); });
    s.Run();
  }
}

// Alt with an item's capital letter selects and opens it in one step, from any state.
TEST(MainMenuKeys, AltShortcutsSelectAndOpen) {
  struct Case {
    KeyStroke key;
    int item;
    bool (*state)();
  };
  const Case cases[] = {
      {key::kAltA, kAbout, AboutOpen},
      {key::kAltC, kColors, ListOpen},
      {key::kAltB, kBoxes, [] { return DropDownOpen(7); }},
      {key::kAltM, kMouse, [] { return DropDownOpen(4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    DemoSession s;
    ToMenuScreen(s).Key(key::kRight).Polls(2).Key(c.key).Polls(3);
    s.Then([c](hosts::MemoryHost& h) {
      EXPECT_TRUE(c.state());
      EXPECT_EQ(Selected(h), c.item);
    });
    s.Key(key::kEscape).Polls(3).Then([c](hosts::MemoryHost& h) {
      EXPECT_TRUE(OnMenuScreen());
      EXPECT_EQ(Selected(h), c.item) << "still selected after the dialog";
    });
    s.Run();
  }
}

TEST(MainMenuKeys, AltXLeavesFromAnyState) {
  for (int rights = 0; rights <= 3; ++rights) {
    SCOPED_TRACE(rights);
    DemoSession s;
    ToMenuScreen(s);
    for (int r = 0; r < rights; ++r) s.Key(key::kRight).Polls(2);
    s.Key(key::kAltX).Polls(3).Then([](hosts::MemoryHost& h) {
      EXPECT_TRUE(OnLaunchScreen());
      EXPECT_EQ(Pixel(h, 400, 6), 0) << "the bar was cleared";
    });
    s.Run();
    EXPECT_TRUE(s.ClosedByHost()) << "back on the launch screen, not out of the program";
  }
}

// With the mouse: a press selects and waits for the release, a press on the selected item
// opens it, and presses off the items change nothing.
TEST(MainMenuMouse, PressSelectsAndASecondPressOpens) {
  DemoSession s;
  ToMenuScreen(s).Click(ItemX(kAbout), kBarY).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Selected(h), kAbout);
    EXPECT_FALSE(AboutOpen());
  });
  s.Click(400, kBarY).Click(300, 200).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Selected(h), kAbout) << "the empty part of the bar and below it do nothing";
  });
  s.Click(ItemX(kAbout), kBarY).Polls(2).Then([](hosts::MemoryHost&) { EXPECT_TRUE(AboutOpen()); });
  s.Key(key::kEscape).Polls(2).Click(ItemX(kExit), kBarY).Click(ItemX(kExit), kBarY).Polls(2);
  s.Then([](hosts::MemoryHost&) { EXPECT_TRUE(OnLaunchScreen()); });
  s.Run();
}

// The column where two items meet belongs to the right-hand one.
TEST(MainMenuMouse, TheSharedColumnSelectsTheRightHandItem) {
  DemoSession s;
  ToMenuScreen(s).Click(113, kBarY).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Selected(h), kColors);
  });
  s.Run();
}

// The menu picture acts on the press: arriving with the button held selects nothing until
// the hot spot reaches an item, which it then selects as any press would.
TEST(MainMenuMouse, ArrivingWithTheButtonHeld) {
  DemoSession s;
  s.Polls(2).Goto(38, 25).Down().Polls(3).Goto(300, 200).Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_TRUE(OnMenuScreen());
    EXPECT_EQ(Selected(h), 0);
  });
  s.Goto(ItemX(kMouse), kBarY).Polls(2).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Selected(h), kMouse);
    EXPECT_FALSE(DropDownOpen(4)) << "waiting for the release";
  });
  s.Up().Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Selected(h), kMouse);
    EXPECT_FALSE(DropDownOpen(4));
  });
  s.Run();
}

// A new background from the colour list clears the screen; the bar comes back with
// " Colors" pressed.
TEST(MainMenuColors, ANewBackgroundBringsTheBarBackOnIt) {
  DemoSession s;
  ToMenuScreen(s).Key(key::kAltC).Polls(3).Key(key::kDown).Polls(2).Key(key::kEnter).Polls(3);
  s.Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Widgets().BackColor, 1);
    EXPECT_FALSE(ListOpen());
    EXPECT_EQ(Pixel(h, 400, 300), 1);
    EXPECT_EQ(Pixel(h, 600, 6), 7) << "the bar is painted again";
    EXPECT_EQ(Selected(h), kColors);
  });
  // Back to the launch screen: the new background stays.
  s.Key(key::kAltX).Polls(4).Then([](hosts::MemoryHost& h) {
    EXPECT_TRUE(OnLaunchScreen());
    EXPECT_EQ(Pixel(h, 400, 300), 1);
    EXPECT_EQ(Pixel(h, 400, 6), 1);
  });
  s.Run();
}

}  // namespace
}  // namespace tesseral::demo

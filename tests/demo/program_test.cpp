#include "demo/program.h"

#include <gtest/gtest.h>

#include "demo/demo_session.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/widgets/btns.h"

namespace tesseral::demo {
namespace {

using namespace testing;  // the demo session and its checks

constexpr const char* kCompleted = "Test of TESSERAL.QLB completed";

// Points on the launch screen and the menu bar.
constexpr int kExitX = 615, kExitY = 8;
constexpr int kMenuPictureX = 38, kMenuPictureY = 25;
constexpr int kBarExitX = 30, kBarY = 6;

TEST(Report, LaysOutLabelsAndConsoleNumbers) {
  EXPECT_EQ(FormatReport({}), "   vpos  0    hpos  0 lButton  0 rButton  0 buttons  0 ");
  EXPECT_EQ(FormatReport({478, -5, 1, 0, 32767}),
            "   vpos  478    hpos -5 lButton  1 rButton  0 buttons  32767 ");
  EXPECT_EQ(FormatReport({-32768, 0, 0, 0, 0}).substr(0, 16), "   vpos -32768  ");
}

// Each way out of the launch screen ends the program on its own: text mode, then the two
// lines, with the last view of the mouse in the report.
TEST(ProgramExit, EveryWayOutOfTheLaunchScreenEndsTheProgram) {
  struct Case {
    const char* name;
    std::function<void(DemoSession&)> leave;
  };
  const Case cases[] = {
      {"eXit button", [](DemoSession& s) { s.Click(kExitX, kExitY); }},
      {"Alt-X", [](DemoSession& s) { s.Goto(300, 200).Key(key::kAltX); }},
      {"Alt-F4", [](DemoSession& s) { s.Goto(300, 200).Key(key::kAltF4); }},
      // Over another button: the shortcut still leaves.
      {"Alt-X over About", [](DemoSession& s) { s.Goto(560, 8).Key(key::kAltX); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DemoSession s;
    s.Polls(3);
    c.leave(s);
    s.Polls(20);
    s.Run();
    EXPECT_FALSE(s.ClosedByHost()) << "the program should have ended by itself";
    EXPECT_EQ(s.host.Vga().Mode(), platform::DisplayMode::kText);
    ASSERT_EQ(s.Console().size(), 2u);
    EXPECT_EQ(s.Console()[0], kCompleted);
  }
}

TEST(ProgramExit, ReportCarriesTheLastViewOfTheMouse) {
  DemoSession s;
  s.Polls(2).Click(kExitX, kExitY).Polls(10);
  s.Run();
  ASSERT_EQ(s.Console().size(), 2u);
  // The arrow's hot spot is its corner: the corner stood on the eXit button, all buttons up.
  EXPECT_EQ(s.Console()[1], FormatReport({kExitY, kExitX, 0, 0, 0}));
}

TEST(ProgramExit, ClosingTheHostLeavesAsFromTheLaunchScreen) {
  // Closed while the left button is held on the menu screen, and again in the middle of a
  // dialog: the same two lines, the mouse as last seen.
  {
    DemoSession s;
    s.Click(kMenuPictureX, kMenuPictureY).Polls(3).Goto(200, 300).Down().Polls(3);
    s.Run();
    EXPECT_TRUE(s.ClosedByHost());
    EXPECT_EQ(s.host.Vga().Mode(), platform::DisplayMode::kText);
    ASSERT_EQ(s.Console().size(), 2u);
    EXPECT_EQ(s.Console()[0], kCompleted);
    EXPECT_EQ(s.Console()[1], FormatReport({300, 200, 1, 0, 1}));
  }
  {
    DemoSession s;
    s.Polls(2).Key(key::kAltA).Polls(5).Then([](hosts::MemoryHost&) {
      EXPECT_EQ(Current().buttons[125].kind, 'p') << "the About box is open";
    });
    s.Run();
    EXPECT_TRUE(s.ClosedByHost());
    EXPECT_EQ(s.host.Vga().Mode(), platform::DisplayMode::kText);
    ASSERT_EQ(s.Console().size(), 2u);
    EXPECT_EQ(s.Console()[1], FormatReport({160, 120, 0, 0, 0}));
  }
}

TEST(ProgramExit, ClosedBeforeTheFirstPollReportsZeros) {
  DemoSession s;  // no steps: the first retrace closes the host
  s.Run();
  EXPECT_TRUE(s.ClosedByHost());
  ASSERT_EQ(s.Console().size(), 2u);
  EXPECT_EQ(s.Console()[1], FormatReport({}));
}

TEST(ProgramStart, OpensOnTheLaunchScreenWithTheArrowAndTheStartState) {
  DemoSession s;
  s.Polls(2).Then([](hosts::MemoryHost& h) {
    const WidgetState& w = Widgets();
    EXPECT_EQ(h.Vga().Mode(), platform::DisplayMode::kGraphics640x480);
    EXPECT_EQ(w.CursorShape, 1);
    EXPECT_EQ(w.SchemeName, "white");
    EXPECT_EQ(w.BackColor, 0);
    EXPECT_EQ(Current().cursor.x, 120);
    EXPECT_EQ(Current().cursor.y, 160);
    EXPECT_EQ(Pixel(h, 120, 160), 8) << "the arrow's tip";
    for (int slot : {1, 2, 3, 4, 5}) EXPECT_NE(Current().buttons[slot].kind, 0) << slot;
    EXPECT_TRUE(RectIs(h, 100, 100, 110, 400, 0));
  });
  s.Run();
}

// The menu screen always leads back to the launch screen, which is built again on the
// current background.
TEST(ScreenLoop, MenuScreenAndBackAnyNumberOfTimesKeepsTheChosenState) {
  DemoSession s;
  s.Polls(2);
  for (int round = 0; round < 3; ++round) {
    s.Click(kMenuPictureX, kMenuPictureY).Polls(3);
    s.Then([](hosts::MemoryHost& h) {
      EXPECT_EQ(Current().buttons[1].kind, 0) << "the launch screen's buttons are deleted";
      EXPECT_EQ(Current().buttons[21].kind, 'm');
      EXPECT_EQ(Pixel(h, 600, 5), 7) << "the bar";
    });
    s.Click(kBarExitX, kBarY).Polls(2).Click(kBarExitX, kBarY).Polls(4);
    s.Then([](hosts::MemoryHost& h) {
      EXPECT_EQ(Current().buttons[21].kind, 0);
      EXPECT_EQ(Current().buttons[1].kind, 't');
      EXPECT_EQ(Pixel(h, 600, 5), 9) << "the eXit button's face";
      EXPECT_EQ(Pixel(h, 400, 5), 0) << "the bar was cleared with the menu screen";
    });
  }
  s.Run();
  EXPECT_TRUE(s.ClosedByHost()) << "eXit on the bar does not end the program";
}

}  // namespace
}  // namespace tesseral::demo

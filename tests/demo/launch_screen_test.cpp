#include "demo/launch_screen.h"

#include <gtest/gtest.h>

#include "demo/demo_session.h"
#include "demo/status_lines.h"
#include "tesseral/widgets/btns.h"

namespace tesseral::demo {
namespace {

using namespace testing;  // the demo session and its checks

// The colour control's top-left corner, and points of the launch screen.
constexpr int kPictureX = 1, kPictureY = 3;
constexpr int kAboutX = 570, kAboutY = 9;
constexpr int kMenuPictureX = 38, kMenuPictureY = 25;

int BackColor() {
  return Widgets().BackColor;
}

bool ListOpen() {
  return Current().buttons[121].kind == 't' && Current().buttons[31].kind == 'r';
}

TEST(ColourGrid, ACellSetsTheBackgroundAndTheScreenIsBuiltAgainOnIt) {
  DemoSession s;
  // Row 2, column 1: colour 9.
  s.Polls(2).Click(kPictureX + 10, kPictureY + 20).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(BackColor(), 9);
    EXPECT_EQ(Current().drawing.ScreenBackground, 9);
    EXPECT_TRUE(RectIs(h, 100, 100, 600, 400, 9)) << "cleared to the new colour";
    EXPECT_EQ(Pixel(h, 560, 5), 4) << "the About button's face, drawn again";
    EXPECT_EQ(Pixel(h, kPictureX, kPictureY), 7) << "the colour control, drawn again";
    EXPECT_EQ(Pixel(h, 31, 19), 2) << "the menu picture, drawn again";
    EXPECT_FALSE(ListOpen());
  });
  s.Run();
}

// Each point is measured from the picture's corner. Rows 0..8 are the title band; each
// border column goes with the cell to its right, and the last column with the row's last cell.
TEST(ColourGrid, PointsOnTheBordersAndTheTitleBand) {
  struct Case {
    int dx, dy;
    int colour;  // -1: the colour list opens
  };
  const Case cases[] = {
      {10, 8, -1}, {0, 0, -1},  {28, 8, -1}, {10, 9, 1},   {0, 9, 0},    {7, 9, 1},   {6, 12, 0},
      {13, 13, 1}, {21, 14, 7}, {28, 9, 3},  {28, 28, 15}, {27, 24, 15}, {0, 28, 12}, {14, 27, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dx " << c.dx << ", dy " << c.dy);
    DemoSession s;
    s.Polls(2).Click(kPictureX + c.dx, kPictureY + c.dy).Then([c](hosts::MemoryHost&) {
      if (c.colour < 0) {
        EXPECT_TRUE(ListOpen());
        EXPECT_EQ(BackColor(), 0);
      } else {
        EXPECT_FALSE(ListOpen());
        EXPECT_EQ(BackColor(), c.colour);
      }
    });
    s.Run();
  }
}

TEST(ColourGrid, TheTitleBandOpensTheListAndTheScreenComesBackAfterIt) {
  DemoSession s;
  s.Polls(2).Click(kPictureX + 10, kPictureY + 4).Key(key::kEscape).Polls(3);
  s.Then([](hosts::MemoryHost& h) {
    EXPECT_FALSE(ListOpen());
    EXPECT_EQ(BackColor(), 0);
    EXPECT_EQ(Pixel(h, 560, 5), 4) << "the About button";
    EXPECT_EQ(Pixel(h, kPictureX, kPictureY), 7) << "the colour control";
    EXPECT_TRUE(RectIs(h, 6, 98, 146, 330, 0)) << "the list's frame is wiped";
  });
  s.Run();
}

// Alt-A works wherever the hot spot is; the About button shows pressed while the box is
// open (a sunken bevel: grey on its edge) and raised again afterwards (light on its edge).
TEST(LaunchShortcuts, AltAOpensTheAboutBoxWithTheButtonPressed) {
  DemoSession s;
  s.Polls(2).Goto(300, 400).Key(key::kAltA).Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Current().buttons[125].kind, 'p') << "the text box is open";
    EXPECT_EQ(Pixel(h, 545, 1), 7);
    EXPECT_EQ(Pixel(h, 546, 2), 8);
  });
  s.Key(key::kEscape).Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Current().buttons[125].kind, 0);
    EXPECT_EQ(Pixel(h, 545, 1), 15);
    EXPECT_EQ(Current().buttons[2].kind, 't') << "still on the launch screen";
  });
  s.Run();
  EXPECT_TRUE(s.ClosedByHost());
}

TEST(LaunchShortcuts, OtherKeysOnlyShowTheirCode) {
  DemoSession s;
  s.Polls(2).Key(key::kLetterQ).Key(key::kAltB).Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_TRUE(ShowsText(h, "-48    ", kStatusX, kKeyLineY, 10, 0));
    EXPECT_EQ(Current().buttons[1].kind, 't');
    EXPECT_EQ(Current().buttons[125].kind, 0);
  });
  s.Run();
  EXPECT_TRUE(s.ClosedByHost());
}

TEST(MenuPicture, LeavesAtOnceWithTheButtonStillDown) {
  DemoSession s;
  s.Polls(2).Goto(kMenuPictureX, kMenuPictureY).Down().Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Current().buttons[4].kind, 0) << "the launch screen is gone";
    EXPECT_EQ(Current().buttons[21].kind, 'm') << "the menu bar is up";
    EXPECT_EQ(Pixel(h, 600, 5), 7);
    EXPECT_EQ(Widgets().LeftBtn, 1);
  });
  s.Run();
}

TEST(StatusLines, ShowTheShiftStateAndTheLastKeyCode) {
  DemoSession s;
  s.Then([](hosts::MemoryHost& h) {
     h.Input().ShiftState(platform::shift::kAlt | platform::shift::kCtrl |
                          platform::shift::kRightShift | platform::shift::kNumLock);
   })
      .Polls(2)
      .Then([](hosts::MemoryHost& h) {
        EXPECT_TRUE(ShowsText(h, " 13 ", kStatusX, kShiftLineY, 10, 0)) << "low four bits";
        EXPECT_TRUE(RectIs(h, kStatusX, kKeyLineY, 60, kKeyLineY + 11, 0)) << "no event yet";
        h.Input().ShiftState(platform::shift::kLeftShift);
      })
      .Polls(1)
      .Then([](hosts::MemoryHost& h) {
        // The shorter text leaves the earlier one's last cell, a blank, as it was.
        EXPECT_TRUE(ShowsText(h, " 2  ", kStatusX, kShiftLineY, 10, 0));
      })
      .Key(key::kUp)
      .Polls(2)
      .Then([](hosts::MemoryHost& h) {
        EXPECT_TRUE(ShowsText(h, "-72    ", kStatusX, kKeyLineY, 10, 0));
      })
      .Key(key::kLetterQ)
      .Polls(2)
      .Then([](hosts::MemoryHost& h) {
        EXPECT_TRUE(ShowsText(h, " 113    ", kStatusX, kKeyLineY, 10, 0));
      })
      // Over a button without a click or a key: the code line shows 0, nothing else changes.
      .Goto(kAboutX, kAboutY)
      .Polls(2)
      .Then([](hosts::MemoryHost& h) {
        EXPECT_TRUE(ShowsText(h, " 0    ", kStatusX, kKeyLineY, 10, 0));
        EXPECT_TRUE(ShowsText(h, "   ", 3 + 8 * 6, kKeyLineY, 10, 0)) << "the old tail is wiped";
        EXPECT_EQ(Current().buttons[125].kind, 0);
        EXPECT_EQ(Pixel(h, 545, 1), 15) << "the About button is not pressed";
      });
  s.Run();
}

// The status lines stand on colour 0 whatever the background.
TEST(StatusLines, StandOnBlackBoxesOnAColouredScreen) {
  DemoSession s;
  s.Polls(2).Click(kPictureX + 3, kPictureY + 25).Polls(2).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(BackColor(), 12);
    EXPECT_TRUE(ShowsText(h, " 0 ", kStatusX, kShiftLineY, 10, 0));
    EXPECT_TRUE(ShowsText(h, " 0    ", kStatusX, kKeyLineY, 10, 0)) << "over the picture";
    EXPECT_EQ(Pixel(h, kStatusX + 8 * 7, kKeyLineY), 12);
  });
  s.Run();
}

// The lines are redrawn on every pass: where the cursor rests on them the text goes beneath
// it, so the cursor stays whole, and when it moves on neither a copy of it nor stale text
// is left.
TEST(StatusLines, ACursorRestingOnThemStaysWholeAndLeavesNoRemains) {
  DemoSession s;
  s.Polls(2).Key(key::kLetterQ).Polls(1).Goto(12, kKeyLineY + 2);
  for (int state = 0; state < 4; ++state) {
    s.Then(
         [state](hosts::MemoryHost& h) { h.Input().ShiftState(static_cast<std::uint8_t>(state)); })
        .Polls(2)
        .Then([](hosts::MemoryHost& h) {
          EXPECT_TRUE(testing::CursorIntact(h));
          const testing::Screen under = testing::WithoutCursor(h);
          EXPECT_EQ(under.At(12, kKeyLineY + 2), 0);
        });
  }
  s.Key(key::kRight)  // a new code drawn while the cursor stands on it
      .Polls(2)
      .Then([](hosts::MemoryHost& h) { EXPECT_TRUE(testing::CursorIntact(h)); })
      .Goto(5, kShiftLineY + 1)
      .Polls(2)
      .Then([](hosts::MemoryHost& h) {
        EXPECT_TRUE(testing::CursorIntact(h));
        EXPECT_TRUE(ShowsText(h, "-77    ", kStatusX, kKeyLineY, 10, 0));
      })
      .Goto(300, 300)
      .Polls(2)
      .Then([](hosts::MemoryHost& h) {
        EXPECT_TRUE(ShowsText(h, " 3 ", kStatusX, kShiftLineY, 10, 0));
        EXPECT_TRUE(ShowsText(h, " 0    ", kStatusX, kKeyLineY, 10, 0) ||
                    ShowsText(h, "-77    ", kStatusX, kKeyLineY, 10, 0));
        EXPECT_TRUE(RectIs(h, 0, 440, 639, 450, 0));
        EXPECT_TRUE(RectIs(h, 70, 452, 639, 479, 0)) << "no stray cursor";
      });
  s.Run();
  EXPECT_TRUE(s.ClosedByHost());
}

}  // namespace
}  // namespace tesseral::demo

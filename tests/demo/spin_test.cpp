#include "demo/spin.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "demo/demo_session.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/widgets/btns.h"

namespace tesseral::demo {
namespace {

using namespace testing;  // the demo session and its checks

constexpr int kSpinX = 520, kSpinY = 10;

// The square (240, 160)-(400, 320) as the pass with offsets i and j draws it: eight lines on
// the background, drawn on a scratch screen.
Screen Figure(int i, int j, int back) {
  hosts::MemoryHost scratch;
  scratch.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  Toolkit drawing(scratch);
  ClearScreen(static_cast<std::int16_t>(back));
  const auto line = [](int x1, int y1, int x2, int y2, int c) {
    DrawLine(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
             static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2),
             static_cast<std::int16_t>(c));
  };
  const int c1 = back + 5, c2 = back + 3;
  line(240 + i, 160, 400, 160 + i, c1);
  line(400, 160 + i, 400 - i, 320, c1);
  line(400 - i, 320, 240, 320 - i, c1);
  line(240, 320 - i, 240 + i, 160, c1);
  line(400 - j, 160, 400, 320 - j, c2);
  line(400, 320 - j, 240 + j, 320, c2);
  line(240 + j, 320, 240, 160 + j, c2);
  line(240, 160 + j, 400 - j, 160, c2);
  return testing::Capture(scratch);
}

bool SquareShows(const hosts::MemoryHost& h, const Screen& figure) {
  for (int y = 160; y <= 320; ++y) {
    for (int x = 240; x <= 400; ++x) {
      if (Pixel(h, x, y) != figure.At(x, y)) return false;
    }
  }
  return true;
}

// Follows the animation frame by frame: the passes whose figure was seen, in order. The
// figure of pass p has i = 7p and j = 3p, both modulo 160.
struct PassWatch {
  int passes = 0;
  Screen next = Figure(7, 3, 0);
  void Look(const hosts::MemoryHost& h) {
    if (!SquareShows(h, next)) return;
    ++passes;
    next = Figure(7 * (passes + 1) % 160, 3 * (passes + 1) % 160, 0);
  }
};

TEST(Spin, OneQuickClickRunsOnePassAndLeavesTheScreenAsItWas) {
  DemoSession s;
  auto before = std::make_shared<Screen>();
  auto watch = std::make_shared<PassWatch>();
  s.Polls(2).Goto(kSpinX, kSpinY).Polls(1).Then([before](hosts::MemoryHost& h) {
    *before = testing::Capture(h);
  });
  s.Then([&s, watch] { s.everyFrame = [&s, watch] { watch->Look(s.host); }; });
  s.Down().Up().Wait(20);  // seen down by one poll only
  s.Then([before](hosts::MemoryHost& h) { EXPECT_EQ(testing::Capture(h), *before); });
  s.Run();
  EXPECT_EQ(watch->passes, 1);
}

TEST(Spin, HoldingTheButtonTurnsTheFiguresAPassAPoll) {
  DemoSession s;
  auto watch = std::make_shared<PassWatch>();
  s.Polls(2).Goto(kSpinX, kSpinY).Down();
  s.Add([watch, frames = 0](hosts::MemoryHost& h) mutable {
    watch->Look(h);
    return ++frames >= 2 * 60;
  });
  s.Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Pixel(h, 545, 1), 15) << "the About button is untouched";
    EXPECT_EQ(Pixel(h, 503, 1), 7) << "Spin is shown pressed while it runs";
  });
  s.Up().Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_TRUE(RectIs(h, 240, 160, 400, 320, 0));
    EXPECT_EQ(Pixel(h, 503, 1), 15) << "and normal again afterwards";
  });
  s.Run();
  // Every pass seen in order, past the wrap of i at 160 (pass 23) and j's at 160 (pass 54).
  EXPECT_GE(watch->passes, 58);
}

TEST(Spin, ColoursFollowTheBackgroundModuloSixteen) {
  DemoSession s;
  // Colour 12 from the colour grid (row 3, column 0): the figures in 1 and 15.
  s.Polls(2).Click(1 + 3, 3 + 25).Goto(kSpinX, kSpinY).Down().Polls(4);
  s.Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Widgets().BackColor, 12);
    bool first = false, second = false;
    for (int y = 160; y <= 320; ++y) {
      for (int x = 240; x <= 400; ++x) {
        first = first || Pixel(h, x, y) == 1;
        second = second || Pixel(h, x, y) == 15;
      }
    }
    EXPECT_TRUE(first && second);
  });
  s.Up().Polls(3).Then(
      [](hosts::MemoryHost& h) { EXPECT_TRUE(RectIs(h, 240, 160, 400, 320, 12)); });
  s.Run();
}

// The mouse moves through the turning figures: the cursor follows it, and once the
// animation ends the cursor is whole where the mouse left it, the screen beneath it is
// clean, and no copy of it is left anywhere.
TEST(Spin, AMovingMouseLeavesNoStrayCursorAndNoRemainsOfTheFigures) {
  DemoSession s;
  auto before = std::make_shared<Screen>();
  s.Polls(2).Goto(kSpinX, kSpinY).Polls(1).Then([before](hosts::MemoryHost& h) {
    *before = testing::WithoutCursor(h);
  });
  s.Down().Polls(2);
  const int path[][2] = {{400, 200}, {330, 240}, {250, 300}, {320, 170}, {300, 300}};
  for (const auto& p : path) {
    s.Goto(p[0], p[1]).Then([](hosts::MemoryHost&) {
      EXPECT_EQ(Current().buttons[5].kind, 't');
      EXPECT_EQ(Widgets().LeftBtn, 1) << "still spinning";
    });
  }
  s.Up().Polls(3);
  s.Then([before](hosts::MemoryHost& h) {
    EXPECT_EQ(Current().cursor.x, 300);
    EXPECT_EQ(Current().cursor.y, 300);
    EXPECT_TRUE(testing::CursorIntact(h));
    EXPECT_EQ(testing::WithoutCursor(h), *before);
    EXPECT_TRUE(RectIs(h, 240, 160, 400, 299, 0)) << "nothing left of the figures or the cursor";
  });
  s.Run();
}

}  // namespace
}  // namespace tesseral::demo

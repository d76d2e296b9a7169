#include "tesseral/hosts/window/window_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "hosts/window/fed_host.h"
#include "hosts/window/sketch_program.h"
#include "tesseral/hosts/common/screen_image.h"
#include "tesseral/hosts/memory/memory_host.h"
#include "tesseral/hosts/window/window_recording.h"
#include "tesseral/platform/key_table.h"

namespace tesseral::hosts {
namespace {

using platform::MouseButton;

// The sketch in a window, its desktop input given at chosen retraces.
class WindowSession {
 public:
  using Event = std::function<void(WindowInput&)>;

  explicit WindowSession(Viewport view = {1, 0, 0}) : host(view) { host.recorder = &recorder; }

  // `event` happens just before retrace `frame` delivers the input.
  WindowSession& At(std::uint64_t frame, Event event) {
    events.emplace(frame, std::move(event));
    return *this;
  }
  // Runs `frames` retraces; leaves the final screen and the hot spot at every retrace.
  void Run(std::uint64_t frames) {
    host.SetFrameLimit(frames);
    host.hook = [this](testing::FedHost& h) {
      hot[h.Frames()] = testing::FedHost::HotSpot();
      auto [first, last] = events.equal_range(h.Frames());
      for (auto it = first; it != last; ++it) it->second(h.input);
    };
    testing::RunSketch(host);
    screen = CaptureScreen(host.Vga());
  }
  ScreenPoint HotAtEnd() const { return hot.rbegin()->second; }
  // The first retrace from which the hot spot stood at `p` to the end, or 0.
  std::uint64_t ArrivedAt(ScreenPoint p) const {
    std::uint64_t since = 0;
    for (const auto& [frame, spot] : hot) {
      if (spot != p)
        since = 0;
      else if (since == 0)
        since = frame;
    }
    return since;
  }
  // Where the left button painted (the sketch paints colour 13 under the hot spot).
  std::vector<ScreenPoint> Painted() const {
    std::vector<ScreenPoint> found;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (screen.At(x, y) == 13) found.push_back({x, y});
      }
    }
    return found;
  }
  std::string Recorded() const {
    std::string text = log.str();
    while (!text.empty() && text[0] == '#') text.erase(0, text.find('\n') + 1);
    return text;
  }

  testing::FedHost host;
  std::multimap<std::uint64_t, Event> events;
  std::map<std::uint64_t, ScreenPoint> hot;
  IndexedImage screen;
  std::ostringstream log;
  SessionRecorder recorder{log};
};

// The window pixel in the middle of a frame pixel.
WindowPoint On(const Viewport& v, int x, int y) {
  return {v.x + x * v.scale + v.scale / 2, v.y + y * v.scale + v.scale / 2};
}

struct Jump {
  const char* what;
  Viewport view;
  std::optional<ScreenPoint> before;  // where the pointer is in the frame at the start
  ScreenPoint to;                     // where it jumps
  ScreenPoint arrives;                // where the hot spot ends
};

class PointerJump : public ::testing::TestWithParam<Jump> {};

TEST_P(PointerJump, TheCursorGoesStraightToThePointerWithinAFewPolls) {
  const Jump& j = GetParam();
  WindowSession s(j.view);
  if (j.before) {
    s.At(4, [&](WindowInput& in) {
      in.PointerAt(On(j.view, j.before->x, j.before->y).x, On(j.view, j.before->x, j.before->y).y);
    });
  }
  s.At(10, [&](WindowInput& in) {
    in.PointerAt(On(j.view, j.to.x, j.to.y).x, On(j.view, j.to.x, j.to.y).y);
  });
  s.Run(40);
  EXPECT_EQ(s.HotAtEnd(), j.arrives);
  const std::uint64_t at = s.ArrivedAt(j.arrives);
  EXPECT_GT(at, 10u);
  // Leftwards and upwards a read carries 64 pixels (from the park): ten polls cross the screen.
  EXPECT_LE(at, 10u + 22);
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, PointerJump,
    ::testing::Values(
        Jump{"ontoAboutFromOutside", {1, 0, 0}, std::nullopt, {560, 8}, {560, 8}},
        Jump{"leftAndUpByMuchMoreThan64", {2, 40, 20}, {{600, 450}}, {3, 2}, {3, 2}},
        Jump{"acrossTheWholeScreenAtScale3", {3, 0, 0}, {{0, 0}}, {630, 470}, {630, 470}},
        Jump{"toTheLastPixelTheCursorStopsAtItsClamp",
             {1, 0, 0},
             {{320, 240}},
             {639, 479},
             {638, 478}}),
    [](const ::testing::TestParamInfo<Jump>& param) { return std::string(param.param.what); });

TEST(WindowInput, AClickRightAfterAJumpLandsWhereThePointerWas) {
  for (const ScreenPoint target : {ScreenPoint{500, 400}, ScreenPoint{20, 30}}) {
    const Viewport view{2, 0, 0};
    WindowSession s(view);
    s.At(4, [&](WindowInput& in) { in.PointerAt(On(view, 320, 240).x, On(view, 320, 240).y); });
    s.At(9, [&](WindowInput& in) {
      in.PointerAt(On(view, target.x, target.y).x, On(view, target.x, target.y).y);
      in.Button(MouseButton::kLeft, true);
      in.Button(MouseButton::kLeft, false);
    });
    s.At(40, [&](WindowInput& in) { in.PointerAt(On(view, 600, 60).x, On(view, 600, 60).y); });
    s.Run(60);
    EXPECT_EQ(s.Painted(), (std::vector<ScreenPoint>{target})) << target.x << ", " << target.y;
  }
}

TEST(WindowInput, AQuickDragGoesStraightToWhereTheButtonCameUpWithoutOvershooting) {
  WindowSession s;
  s.At(4, [](WindowInput& in) { in.PointerAt(100, 100); });
  s.At(20, [](WindowInput& in) {
    in.Button(MouseButton::kLeft, true);
    in.PointerAt(160, 130);  // the release waits a poll behind the press, and so does this
    in.Button(MouseButton::kLeft, false);
  });
  s.Run(40);
  for (auto it = s.hot.find(20); it != s.hot.end(); ++it) {
    EXPECT_LE(it->second.x, 160) << "frame " << it->first;
    EXPECT_LE(it->second.y, 130) << "frame " << it->first;
  }
  EXPECT_EQ(s.HotAtEnd(), (ScreenPoint{160, 130}));
}

TEST(WindowInput, AClickWhereTheCursorCannotGoLandsAtItsEdgeAtOnce) {
  WindowSession s;
  s.At(4, [](WindowInput& in) { in.PointerAt(300, 300); });
  s.At(20, [](WindowInput& in) {
    in.PointerAt(639, 300);  // the arrow's corner stops at 638
    in.Button(MouseButton::kLeft, true);
    in.Button(MouseButton::kLeft, false);
  });
  s.At(30, [](WindowInput& in) { in.PointerAt(300, 300); });
  s.Run(40);
  EXPECT_EQ(s.Painted(), (std::vector<ScreenPoint>{{638, 300}}));
  EXPECT_EQ(s.hot.at(28), (ScreenPoint{638, 300}));
  EXPECT_EQ(s.host.warps.back(), (WindowPoint{638, 300})) << "the pointer stays on the cursor";
}

TEST(WindowInput, NothingIsAimedOffTheFrameAndComingBackTheCursorGoesToThePointer) {
  const Viewport view{2, 40, 20};  // a letterbox 40 wide and 20 high
  WindowSession s(view);
  s.At(4, [&](WindowInput& in) { in.PointerAt(On(view, 300, 200).x, On(view, 300, 200).y); });
  s.At(12, [](WindowInput& in) { in.PointerAt(10, 10); });  // into the letterbox
  s.At(24, [](WindowInput& in) { in.PointerLeft(); });
  s.At(36, [&](WindowInput& in) { in.PointerAt(On(view, 100, 50).x, On(view, 100, 50).y); });
  s.Run(50);
  EXPECT_EQ(s.hot.at(12), (ScreenPoint{300, 200}));
  EXPECT_EQ(s.hot.at(36), (ScreenPoint{300, 200})) << "the cursor waited where it was";
  EXPECT_EQ(s.HotAtEnd(), (ScreenPoint{100, 50}));
}

TEST(WindowInput, ADragOutOfTheWindowLeavesNoGap) {
  WindowSession s;
  s.At(4, [](WindowInput& in) { in.PointerAt(200, 200); });
  s.At(10, [](WindowInput& in) { in.Button(MouseButton::kLeft, true); });
  s.At(14, [](WindowInput& in) { in.PointerAt(-80, 300); });  // dragged out, still held
  s.At(18, [](WindowInput& in) {
    in.Button(MouseButton::kLeft, false);
    in.PointerLeft();
  });
  s.At(30, [](WindowInput& in) {
    in.PointerAt(400, 100);
    in.Button(MouseButton::kRight, true);
    in.Button(MouseButton::kRight, false);
  });
  s.At(50, [](WindowInput& in) { in.PointerAt(600, 60); });  // the cursor out of the way
  s.Run(70);
  const std::vector<ScreenPoint> trail = s.Painted();
  ASSERT_FALSE(trail.empty());
  for (const ScreenPoint p : trail) {
    EXPECT_TRUE(p.x <= 200 && p.y >= 200 && p.y <= 300) << "off the drag: " << p.x << ", " << p.y;
  }
  EXPECT_EQ(s.screen.At(400, 100), 12) << "the right click landed where the pointer came back";
}

// Dragged off the frame, the cursor goes to the frame pixel nearest the pointer and stays
// there while the button is held; the trail ends there.
TEST(WindowInput, ADragOffTheFrameGoesOnAtItsNearestEdge) {
  struct Case {
    WindowPoint pointer;  // in the window of a letterboxed frame at scale 2
    ScreenPoint edge;
  };
  const Viewport view{2, 40, 20};
  for (const Case& c :
       {Case{{-80, 300}, {0, 140}}, Case{{1400, 100}, {638, 40}}, Case{{2000, 2000}, {638, 478}},
        Case{{700, 5}, {330, 0}}, Case{{30, 600}, {0, 290}}}) {
    WindowSession s(view);
    s.At(4, [&](WindowInput& in) { in.PointerAt(On(view, 320, 240).x, On(view, 320, 240).y); });
    s.At(10, [](WindowInput& in) { in.Button(MouseButton::kLeft, true); });
    s.At(14, [&](WindowInput& in) { in.PointerAt(c.pointer.x, c.pointer.y); });
    s.At(40, [](WindowInput& in) { in.Button(MouseButton::kLeft, false); });
    s.At(44, [&](WindowInput& in) { in.PointerAt(On(view, 320, 240).x, On(view, 320, 240).y); });
    s.Run(60);
    EXPECT_EQ(s.hot.at(40), c.edge) << c.pointer.x << ", " << c.pointer.y;
    EXPECT_EQ(s.screen.At(c.edge.x, c.edge.y), 13) << c.pointer.x << ", " << c.pointer.y;
  }
}

TEST(WindowInput, WithNoButtonHeldNothingIsAimedOffTheFrame) {
  WindowSession s;
  s.At(4, [](WindowInput& in) { in.PointerAt(320, 240); });
  s.At(10, [](WindowInput& in) {
    in.Button(MouseButton::kLeft, true);
    in.Button(MouseButton::kLeft, false);
  });
  s.At(20, [](WindowInput& in) { in.PointerAt(900, 240); });  // beyond the window's edge
  s.Run(40);
  EXPECT_EQ(s.HotAtEnd(), (ScreenPoint{320, 240}));
}

TEST(WindowInput, TheDesktopPointerFollowsTheProgramsOwnMoves) {
  const Viewport view{3, 0, 0};
  {
    WindowSession s(view);  // the pointer in the window from the start
    s.At(1, [&](WindowInput& in) { in.PointerAt(On(view, 400, 300).x, On(view, 400, 300).y); });
    s.Run(10);
    EXPECT_EQ(s.host.warps, (std::vector<WindowPoint>{On(view, 120, 160)}))
        << "to where the program put the cursor";
    EXPECT_EQ(s.HotAtEnd(), (ScreenPoint{120, 160}));
  }
  {
    WindowSession s(view);  // outside: nothing to warp
    s.Run(10);
    EXPECT_TRUE(s.host.warps.empty());
  }
  // The program moves the cursor by itself between two retraces: no motion was read.
  platform::InputQueue queue;
  platform::MouseDriver driver;
  driver.Move(platform::kPointerParkX - driver.X(), platform::kPointerParkY - driver.Y());
  WindowInput input(queue);
  input.SetViewport(view);
  input.PointerAt(On(view, 50, 50).x, On(view, 50, 50).y);
  input.Aim(driver, {50, 50});
  input.Delivered(driver);
  EXPECT_EQ(input.Aim(driver, {50, 50}), std::nullopt);
  input.Delivered(driver);
  EXPECT_EQ(input.Aim(driver, {200, 90}), On(view, 200, 90));
}

TEST(WindowInput, CapturedThePointerMovesTheCursorByRelativeMotion) {
  const Viewport view{2, 0, 0};
  WindowSession s(view);
  s.At(1, [](WindowInput& in) { in.SetCaptured(true); });
  s.At(6, [](WindowInput& in) { in.PointerMoved(31, -21); });  // half a pixel each left over
  s.At(7, [](WindowInput& in) { in.PointerMoved(1, -1); });
  s.At(16, [](WindowInput& in) { in.PointerMoved(4000, 0); });  // more than reads carry
  s.Run(40);
  EXPECT_TRUE(s.host.warps.empty()) << "a captured pointer is not warped";
  EXPECT_EQ(s.hot.at(16), (ScreenPoint{120 + 16, 160 - 11}));
  EXPECT_EQ(s.HotAtEnd(), (ScreenPoint{638, 160 - 11})) << "carried over the following polls";
}

TEST(WindowInput, AClickShorterThanAPollLastsAPollAndLaterInputWaitsBehindIt) {
  MemoryHost machine;
  WindowInput input(machine.Input());
  input.Button(MouseButton::kLeft, true);
  input.Button(MouseButton::kLeft, false);
  input.Key(platform::keystroke::kA);
  machine.DeliverInput(7);
  EXPECT_EQ(machine.Mouse().Buttons(), 1);
  EXPECT_EQ(machine.Keyboard().Size(), 0) << "the key came after the release";
  machine.DeliverInput(8);
  EXPECT_EQ(machine.Mouse().Buttons(), 1);
  machine.DeliverInput(9);
  EXPECT_EQ(machine.Mouse().Buttons(), 0);
  EXPECT_EQ(machine.Keyboard().Read(), "a");
  EXPECT_FALSE(machine.Input().Pending());
}

TEST(WindowInput, ShiftStateAndKeysAreRecordedAsTheyReachTheMachine) {
  WindowSession s;
  s.At(3, [](WindowInput& in) {
    in.ShiftState(platform::shift::kAlt | platform::shift::kCapsLock);
    in.Key(platform::keystroke::kAltX);
    in.ShiftState(platform::shift::kCapsLock);
  });
  s.Run(5);
  EXPECT_EQ(s.Recorded(), "wait 2\nhold Alt\nkey Alt-X\nrelease Alt\n")
      << "lock keys are not recorded";
}

}  // namespace
}  // namespace tesseral::hosts

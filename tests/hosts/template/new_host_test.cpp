// A host written from WindowHost: events listed by frame, a screen in memory, a frame clock.
#include <gtest/gtest.h>

#include "demo/program.h"
#include "tesseral/hosts/window/window_host.h"

namespace tesseral::hosts {

// Before a frame: 'm' the pointer to x, y; 'd', 'u' the left button; 'e' Escape; 'c' close.
struct Event {
  std::uint64_t frame;
  char kind;
  int x = 0, y = 0;
};

class ListedHost : public WindowHost {
 public:
  ListedHost() : WindowHost(ArgbPalette(), ToolkitHotSpot) {}
  using WindowHost::Kit;
  std::vector<Event> events;
  std::size_t next = 0;
  std::vector<std::uint32_t> screen = std::vector<std::uint32_t>(640 * 480);
  std::vector<std::uint32_t> atEscape = screen;  // the screen as Escape was pressed

 protected:
  bool ShowRows(RowSpan rows) override {
    Kit().Convert(rows, screen.data() + static_cast<std::ptrdiff_t>(rows.first) * 640, 640);
    return !rows.Empty();
  }
  void ReadEvents() override {
    for (; next < events.size() && events[next].frame <= Kit().Frames(); ++next) {
      const Event& e = events[next];
      Heard();
      if (e.kind == 'm') Kit().PointerAt(e.x, e.y);
      if (e.kind == 'd' || e.kind == 'u') Kit().Button(platform::MouseButton::kLeft, e.kind < 'u');
      if (e.kind == 'e') atEscape = screen;
      if (e.kind == 'e') Kit().KeyDown(PcKeyOfCode("Escape"), {}, false, 0);
      if (e.kind == 'c') RequestClose();
    }
  }
  void SleepUntilDue(Clock::time_point) override {}  // frames are counted here, not timed
  Clock::time_point IdleSleep(Clock::time_point) override { return Clock::now(); }
  void WarpPointer(WindowPoint) override {}  // no pointer of its own to move
};

TEST(NewHostFromTheBase, RunsTheDemoFromItsWindowSystemsEvents) {
  ListedHost host;  // About, Escape, eXit
  host.events = {{5, 'm', 569, 9},   {6, 'd'},   {10, 'u'},  {120, 'e'},
                 {160, 'm', 610, 8}, {161, 'd'}, {165, 'u'}, {1000, 'c'}};
  demo::RunProgram(host);
  EXPECT_LT(host.Kit().Frames(), 200u) << "the program ended by its eXit button";
  ASSERT_EQ(host.ConsoleLines().size(), 2u);
  EXPECT_EQ(host.ConsoleLines()[0], "Test of TESSERAL.QLB completed");
  EXPECT_EQ(host.atEscape[120 * 640 + 200], ArgbPalette()[1]) << "the About box's text box";
  EXPECT_EQ(host.screen[120 * 640 + 200], ArgbPalette()[0]) << "and was gone after Escape";
}

}  // namespace tesseral::hosts

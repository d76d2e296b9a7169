// A new host written from WindowHost: its window system a list of events by frame, its
// screen a picture in memory, its clock the frame count. It runs the demo: About, Escape, eXit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "demo/program.h"
#include "tesseral/hosts/window/window_host.h"

namespace tesseral::hosts {
namespace {

struct Event {  // what the window system reports before a frame
  std::uint64_t frame;
  enum Kind { kPointer, kDown, kUp, kEscape, kClose } kind;
  int x = 0;
  int y = 0;
};

class ListedHost : public WindowHost {
 public:
  explicit ListedHost(std::vector<Event> events)
      : WindowHost(ArgbPalette(), ToolkitHotSpot), events_(std::move(events)) {}
  std::vector<std::uint32_t> screen = std::vector<std::uint32_t>(640 * 480);
  std::vector<std::uint32_t> shownWithAbout;  // the screen while the About box was open
  std::uint64_t Frames() const { return Kit().Frames(); }

 protected:
  bool ShowRows(RowSpan rows) override {
    if (rows.Empty()) return false;
    Kit().Convert(rows, screen.data() + static_cast<std::ptrdiff_t>(rows.first) * 640, 640);
    return true;
  }
  void ReadEvents() override {
    for (; next_ < events_.size() && events_[next_].frame <= Frames(); ++next_) {
      const Event& e = events_[next_];
      Heard();
      if (e.kind == Event::kPointer) Kit().PointerAt(e.x, e.y);
      if (e.kind == Event::kDown || e.kind == Event::kUp) {
        Kit().Button(platform::MouseButton::kLeft, e.kind == Event::kDown);
      }
      if (e.kind == Event::kEscape) shownWithAbout = screen;
      if (e.kind == Event::kEscape) Kit().KeyDown(PcKeyOfCode("Escape"), {}, false, 0);
      if (e.kind == Event::kClose) RequestClose();
    }
  }
  void SleepUntilDue(Clock::time_point) override {}  // frames are counted here, not timed
  Clock::time_point IdleSleep(Clock::time_point) override { return Clock::now(); }
  void WarpPointer(WindowPoint) override {}

 private:
  std::vector<Event> events_;
  std::size_t next_ = 0;
};

TEST(NewHostFromTheBase, RunsTheDemoFromItsWindowSystemsEvents) {
  ListedHost host({{5, Event::kPointer, 569, 9},
                   {6, Event::kDown},
                   {10, Event::kUp},
                   {120, Event::kEscape},
                   {160, Event::kPointer, 610, 8},
                   {161, Event::kDown},
                   {165, Event::kUp},
                   {1000, Event::kClose}});  // should the clicks miss
  demo::RunProgram(host);

  EXPECT_LT(host.Frames(), 200u) << "the program ended by its eXit button";
  ASSERT_EQ(host.ConsoleLines().size(), 2u);
  EXPECT_EQ(host.ConsoleLines()[0], "Test of TESSERAL.QLB completed");
  // The About box's text box stood in its place, blue, on the screen the host showed.
  ASSERT_FALSE(host.shownWithAbout.empty());
  EXPECT_EQ(host.shownWithAbout[120 * 640 + 200], ArgbPalette()[1]);
  EXPECT_EQ(host.screen[120 * 640 + 200], ArgbPalette()[0]) << "and was gone after Escape";
}

}  // namespace
}  // namespace tesseral::hosts

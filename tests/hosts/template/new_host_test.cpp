// A new host written from the template as ARCHITECTURE.md's recipe says: its window system
// is a list of events by frame, its screen the template's picture, its clock the frame
// count. It runs the demo through a click on About, Escape and a click on eXit.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "demo/program.h"
#include "tesseral/hosts/template/host_template.h"

namespace tesseral::hosts {
namespace {

// The window system: what happened before a frame.
struct Event {
  std::uint64_t frame;
  enum Kind { kPointer, kDown, kUp, kEscape, kClose } kind;
  int x = 0;
  int y = 0;
};

class ListedHost : public TemplateHost {
 public:
  explicit ListedHost(std::vector<Event> events)
      : TemplateHost(TemplateOptions{}), events_(std::move(events)) {}
  std::vector<std::uint32_t> shownWithAbout;  // the screen while the About box was open
  std::uint64_t Frames() { return Kit().Frames(); }

 protected:
  void PumpEvents() override {
    for (; next_ < events_.size() && events_[next_].frame <= Kit().Frames(); ++next_) {
      const Event& e = events_[next_];
      if (e.kind == Event::kPointer) OnPointer(e.x, e.y);
      if (e.kind == Event::kDown) OnButton(platform::MouseButton::kLeft, true);
      if (e.kind == Event::kUp) OnButton(platform::MouseButton::kLeft, false);
      if (e.kind == Event::kClose) OnClose();
      if (e.kind == Event::kEscape) {
        shownWithAbout = Shown();
        KeyPress escape;
        escape.scan = 0x01;
        OnKeyDown(escape);
      }
    }
    TemplateHost::PumpEvents();
  }
  void SleepUntilDue() override {}  // frames are counted here, not timed

 private:
  std::vector<Event> events_;
  std::size_t next_ = 0;
};

TEST(NewHostFromTheTemplate, RunsTheDemoFromItsWindowSystemsEvents) {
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
  EXPECT_EQ(host.Shown()[120 * 640 + 200], ArgbPalette()[0]) << "and was gone after Escape";
}

}  // namespace
}  // namespace tesseral::hosts

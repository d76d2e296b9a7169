// The template for a new window host: WindowHost (window_host.h) with every function a host
// overrides present and commented. It compiles and runs as it is (a window system that shows
// nothing and sends no events); a new host copies this folder, renames TemplateHost, and
// fills in each place marked "window system:" with its own calls. The recipe in
// docs/hosts.md walks through it.
//
// What a host does is only what its window system makes it do: show the rows that changed,
// sleep until the next retrace, translate the events into the kit's calls, move the pointer.
// The retrace itself (its order, the idle pacing and the catch-up, delivering the input once
// a retrace, ending the session) is WindowHost's, and aiming the cursor at the pointer, key
// pairing, the shift byte, held buttons and the schedule are the kit's (window_host_kit.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tesseral/hosts/common/hot_spot_probe.h"
#include "tesseral/hosts/common/program.h"
#include "tesseral/hosts/window/window_host.h"

namespace tesseral::hosts {

// The options of the host's entry.
struct TemplateOptions {
  int scale = 1;                          // window pixels a frame pixel
  HotSpotProbe hotSpot = ToolkitHotSpot;  // where the cursor's hot spot is; none: not aimed
};

class TemplateHost : public WindowHost {
 public:
  // Opens the window, hidden until the program sets the graphics mode.
  explicit TemplateHost(const TemplateOptions& options);
  // Closes it.
  ~TemplateHost() override;

  // Graphics mode shows the window (and the whole frame, afresh); text mode hides it.
  void SetDisplayMode(platform::DisplayMode mode) override;
  // The console line, kept by the machine; a host with a console shows it too.
  void PrintLine(std::string_view line) override;

  // The frame as last shown, one pixel a frame pixel, row after row.
  const std::vector<std::uint32_t>& Shown() const { return pixels_; }

 protected:
  // Whether the window shows the frame now; the changes wait while it does not.
  bool ScreenShown() const override { return shown_; }
  // Puts the rows that changed on the screen; true when it showed anything.
  bool ShowRows(RowSpan rows) override;
  // Sleeps, or yields to the window system's event loop, until the retrace is due.
  void SleepUntilDue(Clock::time_point due) override;
  // Takes the events that arrived since the last retrace into the kit's calls.
  void ReadEvents() override;
  // Whether the window system has nothing waiting, so that an idle sleep may start.
  bool Quiet() override;
  // Sleeps until `deadline` or until the window system has input; returns when it woke.
  Clock::time_point IdleSleep(Clock::time_point deadline) override;
  // The host's own chores at every retrace, once its wait is over.
  void AfterWait() override;
  // Moves the pointer to this window position: the program moved the cursor there.
  void WarpPointer(WindowPoint to) override;

 private:
  std::vector<std::uint32_t> pixels_;  // the frame converted, as the screen takes it
  bool shown_ = false;                 // the window is shown (graphics mode)
};

// The host's entry: runs the program until it ends or the window is closed (HostClosed,
// which the entry catches for a program that lets it pass). Returns the exit status: 0.
int RunInTemplate(const Program& program, const TemplateOptions& options);

}  // namespace tesseral::hosts

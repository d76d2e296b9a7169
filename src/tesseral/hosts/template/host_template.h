// The template for a new window host: every function a host has, present and commented.
// It compiles and runs as it is (a window system that shows nothing and sends no events);
// a new host copies this folder, renames TemplateHost, and fills in each place marked
// "window system:" with its own calls. The recipe in docs/hosts.md walks through it.
//
// What a host does is only what its window system makes it do: translate the events into
// the kit's calls, show the rows that changed, sleep until the next retrace. Everything else
// (aiming the cursor at the pointer, key pairing, the shift byte, held buttons, pacing,
// delivering the input once a retrace) is the kit's (window_host_kit.h).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "tesseral/hosts/common/hot_spot_probe.h"
#include "tesseral/hosts/common/program.h"
#include "tesseral/hosts/window/window_host_kit.h"
#include "tesseral/platform/pc_machine.h"

namespace tesseral::hosts {

// The options of the host's entry.
struct TemplateOptions {
  int scale = 1;                          // window pixels a frame pixel
  HotSpotProbe hotSpot = ToolkitHotSpot;  // where the cursor's hot spot is; none: not aimed
};

class TemplateHost : public platform::PcMachine {
 public:
  // Opens the window, hidden until the program sets the graphics mode.
  explicit TemplateHost(const TemplateOptions& options);
  // Closes it.
  ~TemplateHost() override;
  TemplateHost(const TemplateHost&) = delete;
  TemplateHost& operator=(const TemplateHost&) = delete;

  // Graphics mode shows the window (and the whole frame, afresh); text mode hides it.
  void SetDisplayMode(platform::DisplayMode mode) override;
  // The console line, kept by the machine; a host with a console shows it too.
  void PrintLine(std::string_view line) override;
  // The host's one place of control while the program runs, in the kit's order.
  void WaitRetrace() override;

  // The frame as last shown, one pixel a frame pixel, row after row.
  const std::vector<std::uint32_t>& Shown() const { return pixels_; }

 protected:
  // The window system's events of one retrace, each translated for the kit. A host calls
  // these from its event loop (or its callbacks); window positions are in window pixels.
  void OnPointer(int windowX, int windowY);
  void OnPointerLeft();
  void OnButton(platform::MouseButton button, bool down);
  // A key went down: its PC scan code and what it types alone (KeyPress says which fields).
  void OnKeyDown(const KeyPress& press);
  // Text the layout typed for the keys of this batch, as code page 437 characters.
  void OnText(const std::vector<std::uint8_t>& codes);
  // The modifiers changed: the shift-state byte they make (bios_keys.h has the bits).
  void OnModifiers(std::uint8_t shiftState);
  void OnFocusLost();
  // The window's close button: the session ends at the next retrace.
  void OnClose() { closing_ = true; }

  // Window system: take the events that arrived since the last retrace, calling the On...
  // functions above for each. Nothing here: this window system sends none.
  virtual void PumpEvents();
  // Window system: put the converted rows on the screen.
  virtual void ShowRows(RowSpan rows);
  // Window system: sleep, or yield to its event loop, until the next retrace is due.
  virtual void SleepUntilDue();
  // Window system: move the pointer to this window position (the program moved the cursor).
  virtual void WarpPointer(WindowPoint to);

  WindowHostKit& Kit() { return kit_; }

 private:
  WindowHostKit kit_;
  std::vector<std::uint32_t> pixels_;  // the frame converted, as the screen takes it
  bool shown_ = false;                 // the window is shown (graphics mode)
  bool closing_ = false;               // the session is to end
  bool closed_ = false;                // it has ended: every retrace after throws too
};

// The host's entry: runs the program until it ends or the window is closed (HostClosed,
// which the entry catches for a program that lets it pass). Returns the exit status: 0.
int RunInTemplate(const Program& program, const TemplateOptions& options);

}  // namespace tesseral::hosts

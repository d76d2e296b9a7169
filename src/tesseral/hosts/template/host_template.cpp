#include "tesseral/hosts/template/host_template.h"

#include <thread>

namespace tesseral::hosts {

using platform::kScreenHeight;
using platform::kScreenWidth;

TemplateHost::TemplateHost(const TemplateOptions& options)
    : WindowHost(ArgbPalette(), options.hotSpot),  // the screen's pixel format
      pixels_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
  // Window system: open the window, kScreenWidth x kScreenHeight times the scale, hidden;
  // hide the system pointer over it (the toolkit draws its own).
  Kit().SetViewport({options.scale, 0, 0});  // where the frame stands in the window
}

TemplateHost::~TemplateHost() {
  // Window system: close the window.
}

void TemplateHost::SetDisplayMode(platform::DisplayMode mode) {
  PcMachine::SetDisplayMode(mode);
  shown_ = mode != platform::DisplayMode::kText;
  // Window system: show the window in graphics mode, hide it in text mode.
  if (shown_) Kit().RepaintAll();
}

void TemplateHost::PrintLine(std::string_view line) {
  PcMachine::PrintLine(line);
  // Window system, or the process: show the line on a console.
}

bool TemplateHost::ShowRows(RowSpan rows) {
  if (rows.Empty()) return false;  // a host that must repaint anyway (exposed) does it here
  Kit().Convert(rows, pixels_.data() + static_cast<std::ptrdiff_t>(rows.first) * kScreenWidth,
                kScreenWidth);
  // Window system: copy pixels_ rows [rows.first, rows.first + rows.count) to the window,
  // scaled, and present.
  return true;
}

void TemplateHost::SleepUntilDue(Clock::time_point due) {
  // Window system: a sleep of its own, or a return to its event loop until then.
  std::this_thread::sleep_until(due);
}

void TemplateHost::ReadEvents() {
  // Window system: for each event that arrived, Heard() and the kit's call it stands for,
  // in the order they came:
  //   the pointer moved to (x, y) in window pixels:  Kit().PointerAt(x, y)
  //   it left the window:                           Kit().PointerLeft()
  //   moved while captured (relative motion):       Kit().PointerMoved(dx, dy)
  //   a button went down or up:                     Kit().Button(button, down)
  //   a key went down:  Kit().KeyDown(its PcKey, modifiers, AltGr, what it types alone),
  //                     Insert also Kit().ToggleInsert()
  //   text typed, in code page 437:                 Kit().Text(codes)
  //   the modifiers changed:                        Kit().ShiftState(byte) (bios_keys.h)
  //   the window lost the focus:                    Kit().ReleaseButtons()
  //   the window was resized:                       Kit().SetViewport(FitFrame(w, h))
  //   the close button:                             RequestClose()
  // then
  Kit().EndOfKeyEvents();  // a key still waiting for its text gets none
}

bool TemplateHost::Quiet() {
  // Window system: false while it has events waiting or a repaint to do.
  return true;
}

TemplateHost::Clock::time_point TemplateHost::IdleSleep(Clock::time_point deadline) {
  // Window system: wait for its input, or for the deadline, whichever comes first.
  std::this_thread::sleep_until(deadline);
  return Clock::now();
}

void TemplateHost::AfterWait() {
  // Window system: what it needs once a retrace (a signal that ends the session calls
  // RequestClose() here).
}

void TemplateHost::WarpPointer(WindowPoint) {
  // Window system: move the pointer there (a page, which cannot, aims the cursor back at the
  // pointer instead: Kit().PointerAt(where the pointer is)).
}

int RunInTemplate(const Program& program, const TemplateOptions& options) {
  TemplateHost host(options);
  try {
    program(host);
  } catch (const platform::HostClosed&) {
    // A program that does not handle the close ends here all the same.
  }
  return 0;
}

}  // namespace tesseral::hosts

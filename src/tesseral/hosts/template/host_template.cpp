#include "tesseral/hosts/template/host_template.h"

#include <thread>

namespace tesseral::hosts {

using platform::kScreenHeight;
using platform::kScreenWidth;

TemplateHost::TemplateHost(const TemplateOptions& options)
    : kit_(*this, ArgbPalette(), options.hotSpot),
      pixels_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight) {
  // Window system: open the window, kScreenWidth x kScreenHeight times the scale, hidden;
  // hide the system pointer over it (the toolkit draws its own).
  kit_.SetViewport({options.scale, 0, 0});  // where the frame stands in the window
}

TemplateHost::~TemplateHost() {
  // Window system: close the window.
}

void TemplateHost::SetDisplayMode(platform::DisplayMode mode) {
  PcMachine::SetDisplayMode(mode);
  shown_ = mode != platform::DisplayMode::kText;
  // Window system: show the window in graphics mode, hide it in text mode.
  if (shown_) kit_.RepaintAll();
}

void TemplateHost::PrintLine(std::string_view line) {
  PcMachine::PrintLine(line);
  // Window system, or the process: show the line on a console.
}

void TemplateHost::WaitRetrace() {
  if (closed_) throw platform::HostClosed();
  kit_.BeginRetrace();
  // Show what changed.
  if (shown_) {
    const RowSpan rows = kit_.ChangedRows();
    if (!rows.Empty()) {
      kit_.Convert(rows, pixels_.data() + static_cast<std::ptrdiff_t>(rows.first) * kScreenWidth,
                   kScreenWidth);
      ShowRows(rows);
    }
  }
  // Wait for the frame; the events that came meanwhile go to the kit.
  SleepUntilDue();
  PumpEvents();
  if (closing_) {
    closed_ = true;
    throw platform::HostClosed();
  }
  // The input reaches the machine once, the cursor aimed at the pointer.
  if (const std::optional<WindowPoint> warp = kit_.DeliverInput()) WarpPointer(*warp);
}

void TemplateHost::OnPointer(int windowX, int windowY) {
  kit_.PointerAt(windowX, windowY);
}

void TemplateHost::OnPointerLeft() {
  kit_.PointerLeft();
}

void TemplateHost::OnButton(platform::MouseButton button, bool down) {
  kit_.Button(button, down);
}

void TemplateHost::OnKeyDown(const KeyPress& press) {
  kit_.KeyDown(press);
}

void TemplateHost::OnText(const std::vector<std::uint8_t>& codes) {
  kit_.Text(codes);
}

void TemplateHost::OnModifiers(std::uint8_t shiftState) {
  kit_.ShiftState(shiftState);
}

void TemplateHost::OnFocusLost() {
  kit_.ReleaseButtons();  // their releases go to the window that has the focus now
}

void TemplateHost::PumpEvents() {
  // Window system: for each event that arrived, the On... call it stands for; then
  kit_.EndOfKeyEvents();  // a key still waiting for its text gets none
}

void TemplateHost::ShowRows(RowSpan) {
  // Window system: copy pixels_ rows [rows.first, rows.first + rows.count) to the window,
  // scaled, and present.
}

void TemplateHost::SleepUntilDue() {
  std::this_thread::sleep_until(kit_.NextRetraceDue());
}

void TemplateHost::WarpPointer(WindowPoint) {
  // Window system: move the pointer there (a page, which cannot, aims the cursor back at the
  // pointer instead: kit_.PointerAt(where the pointer is)).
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

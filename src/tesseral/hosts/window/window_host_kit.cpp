/*
 * Turns window events into entries of the machine's input queue and hands out the changed rows as
 * pixels. Key events and text go through keys_, whose strokes gather in strokes_ until
 * QueueStrokes moves them on. DeliverInput passes on the count BeginRetrace last made, so a
 * retrace begins there.
 */
#include "tesseral/hosts/window/window_host_kit.h"

#include <cctype>
#include <utility>

namespace tesseral::hosts {

WindowHostKit::WindowHostKit(platform::PcMachine& machine, const PixelPalette& palette,
                             HotSpotProbe hotSpot)
    : machine_(machine),
      hotSpot_(std::move(hotSpot)),
      converter_(palette),
      input_(machine.Input()),
      pacer_(FramePacer::Clock::now()) {}

// Taking the rows renews the snapshot too, so the caller must show them or remember them: the next
// call won't name them again unless they change.
RowSpan WindowHostKit::ChangedRows() {
  return changes_.Take(machine_.Vga());
}

void WindowHostKit::Convert(RowSpan rows, std::uint32_t* out, std::ptrdiff_t pitch) const {
  converter_.ConvertRows(machine_.Vga(), rows.first, rows.count, out, pitch);
}

void WindowHostKit::Button(platform::MouseButton button, bool down) {
  if (input_.Held(button) == down) return;
  input_.Button(button, down);
}

void WindowHostKit::ReleaseButtons() {
  for (const auto button : {platform::MouseButton::kLeft, platform::MouseButton::kRight}) {
    Button(button, false);
  }
}

void WindowHostKit::KeyDown(PcKey key, KeyModifiers mods, bool rightAltOnly, int typesAlone) {
  KeyPress press;
  press.scan = key.scan;
  press.typing = key.typing;
  press.mods = mods;
  press.rightAltOnly = rightAltOnly;
  // Tested before tolower, which is undefined for most negative values. 'A' (0x41) is kept as
  // 0x61; 0 sets nothing.
  if (typesAlone >= 0x20 && typesAlone < 0x7F) {
    press.ownCharacter = static_cast<std::uint8_t>(std::tolower(typesAlone));
  }
  KeyDown(press);
}

void WindowHostKit::KeyDown(const KeyPress& press) {
  keys_.KeyDown(press, strokes_);
  QueueStrokes();
}

void WindowHostKit::Text(const std::vector<std::uint8_t>& codes) {
  keys_.Text(codes, strokes_);
  QueueStrokes();
}

void WindowHostKit::EndOfKeyEvents() {
  keys_.EndOfEvents(strokes_);
  QueueStrokes();
}

void WindowHostKit::QueueStrokes() {
  for (const platform::KeyStroke& stroke : strokes_) input_.Key(stroke);
  // Emptied so that no stroke stays behind to be queued twice.
  strokes_.clear();
}

void WindowHostKit::ShiftState(std::uint8_t state) {
  // The record starts at 0, so a first state of 0 queues nothing.
  if (state == shiftState_) return;
  shiftState_ = state;
  input_.ShiftState(state);
}

FramePacer::Clock::time_point WindowHostKit::NextRetraceDue() {
  return pacer_.Next(FramePacer::Clock::now());
}

std::optional<WindowPoint> WindowHostKit::DeliverInput(platform::InputListener* listener) {
  return DeliverWindowInput(input_, machine_, frames_, hotSpot_, listener);
}

}  // namespace tesseral::hosts

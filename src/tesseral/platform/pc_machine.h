// The PC every host shares: a VGA adapter, a mouse driver, the keyboard buffer, the
// shift-state byte and a text console. A host derives from it and adds what is its own:
// how frames are shown, where input comes from, what a retrace waits for.
#pragma once

#include <string>
#include <vector>

#include "tesseral/platform/host.h"
#include "tesseral/platform/input_queue.h"

namespace tesseral::platform {

class PcMachine : public Host {
 public:
  PlanarDisplay& Display() override { return vga_; }
  MouseDriver& Mouse() override { return mouse_; }
  KeyboardBuffer& Keyboard() override { return keyboard_; }
  std::uint8_t ShiftState() override { return shiftState_; }
  void SetDisplayMode(DisplayMode mode) override { vga_.SetMode(mode); }
  DisplayMode CurrentDisplayMode() const override { return vga_.Mode(); }
  // Keeps the line; hosts that have a real console print it too.
  void PrintLine(std::string_view line) override { console_.emplace_back(line); }

  VgaAdapter& Vga() { return vga_; }
  const VgaAdapter& Vga() const { return vga_; }
  const std::vector<std::string>& ConsoleLines() const { return console_; }

  // Where a host puts the input that arrives; DeliverInput hands it to the machine at a
  // retrace.
  InputQueue& Input() { return input_; }
  const InputQueue& Input() const { return input_; }
  void DeliverInput(std::uint64_t frame, std::optional<ScreenPoint> hotSpot = std::nullopt,
                    InputListener* listener = nullptr) {
    input_.Deliver(frame, {mouse_, keyboard_, shiftState_}, hotSpot, listener);
  }

 private:
  VgaAdapter vga_;
  MouseDriver mouse_;
  KeyboardBuffer keyboard_;
  std::uint8_t shiftState_ = 0;
  std::vector<std::string> console_;
  InputQueue input_;
};

}  // namespace tesseral::platform

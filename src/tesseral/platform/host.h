// The machine beneath the toolkit, as one interface that every host implements.
//
// A host is whatever stands in for the PC: the in-memory host of the tests, the headless
// host driven by a script, a desktop window. Waiting for a vertical retrace is the one
// moment a host gets control while the program runs: there it shows the frame, delivers
// the input that arrived and, when the user or the script has ended the session, throws
// HostClosed so that the program can leave as it would by its own exit.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "tesseral/platform/keyboard.h"
#include "tesseral/platform/mouse_driver.h"
#include "tesseral/platform/planar_display.h"
#include "tesseral/platform/vga_adapter.h"

namespace tesseral::platform {

// Thrown from WaitRetrace when the host ends the session (window closed, script ended).
class HostClosed : public std::runtime_error {
 public:
  HostClosed() : std::runtime_error("host closed") {}
};

class Host {
 public:
  virtual ~Host() = default;

  virtual PlanarDisplay& Display() = 0;
  virtual MouseDriver& Mouse() = 0;
  virtual KeyboardBuffer& Keyboard() = 0;
  // The BIOS shift-state byte (see namespace shift).
  virtual std::uint8_t ShiftState() = 0;

  virtual void SetDisplayMode(DisplayMode mode) = 0;
  virtual DisplayMode CurrentDisplayMode() const = 0;
  // Prints a line on the text console.
  virtual void PrintLine(std::string_view line) = 0;

  // Returns at the end of the next vertical retrace. May throw HostClosed.
  virtual void WaitRetrace() = 0;
};

}  // namespace tesseral::platform

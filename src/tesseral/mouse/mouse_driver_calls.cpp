/*
 * Wraps three driver functions, each as one register block sent through Call to the current host's
 * mouse driver. Coordinates and results cross as unsigned 16-bit registers and are cast to signed
 * values on the way.
 */
#include "tesseral/mouse/mouse_driver_calls.h"

#include "tesseral/core/toolkit.h"

namespace tesseral {

namespace {

// Mouse driver functions of interrupt 33h.
constexpr std::uint16_t kReset = 0;
constexpr std::uint16_t kReadPosition = 3;
constexpr std::uint16_t kSetPosition = 4;

platform::MouseRegisters Call(platform::MouseRegisters regs) {
  // Interrupt answers in the block it is given, so the copy is returned as the result.
  Current().host.Mouse().Interrupt(regs);
  return regs;
}

}  // namespace

std::int16_t MouseReset(std::int16_t& buttons) {
  // Calling interrupt 33h without a handler would jump to address 0000:0000.
  const platform::InterruptVector vector = Current().host.Mouse().Vector();
  if (vector.segment == 0 && vector.offset == 0) return 0;
  const platform::MouseRegisters out = Call({.ax = kReset});
  buttons = static_cast<std::int16_t>(out.bx);
  // An AX of 0xFFFF becomes -1 here.
  return static_cast<std::int16_t>(out.ax);
}

std::int16_t MouseReadMotion(std::int16_t& x, std::int16_t& y) {
  const platform::MouseRegisters out = Call({.ax = kReadPosition});
  x = static_cast<std::int16_t>(out.cx);
  y = static_cast<std::int16_t>(out.dx);
  return static_cast<std::int16_t>(out.bx);
}

void MouseSetPos(std::int16_t x, std::int16_t y) {
  Call({.ax = kSetPosition,
        .cx = static_cast<std::uint16_t>(x),
        .dx = static_cast<std::uint16_t>(y)});
}

}  // namespace tesseral

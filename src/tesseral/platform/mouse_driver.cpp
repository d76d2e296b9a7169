#include "tesseral/platform/mouse_driver.h"

#include <algorithm>

namespace tesseral::platform {

InterruptVector MouseDriver::Vector() const {
  // Any non-zero address stands for the resident handler.
  return installed_ ? InterruptVector{0xC800, 0x0010} : InterruptVector{};
}

void MouseDriver::Interrupt(MouseRegisters& regs) {
  if (!installed_) return;
  switch (regs.ax) {
    case 0:  // reset: pointer to the centre, motion counted from there
      x_ = (kMaxX + 1) / 2;
      y_ = (kMaxY + 1) / 2;
      arrivedX_ = arrivedY_ = 0;
      regs.ax = 0xFFFF;
      regs.bx = static_cast<std::uint16_t>(buttonCount_);
      break;
    case 3:
      Move(arrivedX_, arrivedY_);
      arrivedX_ = arrivedY_ = 0;
      regs.bx = buttons_;
      regs.cx = static_cast<std::uint16_t>(x_);
      regs.dx = static_cast<std::uint16_t>(y_);
      break;
    case 4:
      ++positionsSet_;
      x_ = std::clamp<int>(static_cast<std::int16_t>(regs.cx), 0, kMaxX);
      y_ = std::clamp<int>(static_cast<std::int16_t>(regs.dx), 0, kMaxY);
      break;
    default:
      break;
  }
}

void MouseDriver::Move(int dx, int dy) {
  x_ = std::clamp(x_ + dx, 0, kMaxX);
  y_ = std::clamp(y_ + dy, 0, kMaxY);
}

void MouseDriver::Arrive(int dx, int dy) {
  // Held within what any read could pass on, so that no sum overflows.
  constexpr int kLimit = 1 << 20;
  arrivedX_ = std::clamp(arrivedX_ + std::clamp(dx, -kLimit, kLimit), -kLimit, kLimit);
  arrivedY_ = std::clamp(arrivedY_ + std::clamp(dy, -kLimit, kLimit), -kLimit, kLimit);
}

void MouseDriver::SetButton(MouseButton button, bool down) {
  const auto bit = static_cast<std::uint16_t>(1u << static_cast<unsigned>(button));
  buttons_ = static_cast<std::uint16_t>(down ? (buttons_ | bit) : (buttons_ & ~bit));
}

}  // namespace tesseral::platform

// A model of the resident mouse driver behind interrupt 33h, in the 640x480 graphics mode.
//
// The driver keeps its own pointer in pixels and clamps it to 0..639 and 0..479, as a real
// driver does in that mode. Hosts feed it relative motion and button changes; the toolkit
// reads and parks the pointer through functions 0, 3 and 4.
//
// Motion that arrives from the mouse is held as arrived and taken into the pointer at the
// start of the next read (function 3), where the clamp applies. A real driver moves its
// pointer at the mouse's interrupt, which may come at any moment; holding the motion until
// the read stands for the mouse interrupts that come just before it, so that a park of the
// pointer between two reads never swallows motion a host delivered at a retrace.
#pragma once

#include <cstdint>

namespace tesseral::platform {

// The 16-bit registers of a driver call.
struct MouseRegisters {
  std::uint16_t ax = 0;
  std::uint16_t bx = 0;
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
};

// A real-mode interrupt vector; 0000:0000 means no handler.
struct InterruptVector {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

// Where the toolkit parks the driver's pointer after every read and whenever it shows the
// cursor: the next read's offset from here is the motion since. One read can carry motion
// of -kPointerParkX..kMaxX-kPointerParkX across and -kPointerParkY..kMaxY-kPointerParkY down
// before the clamp cuts it.
inline constexpr int kPointerParkX = 64;
inline constexpr int kPointerParkY = 64;

enum class MouseButton : std::uint8_t { kLeft = 0, kRight = 1 };

// A point or a motion in screen pixels.
struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

class MouseDriver {
 public:
  static constexpr int kMaxX = 639;
  static constexpr int kMaxY = 479;

  // Interrupt 21h, function 35h, for interrupt 33h.
  InterruptVector Vector() const;
  // Interrupt 33h. Functions 0 (reset), 3 (read position and buttons) and 4 (set position);
  // other functions leave the registers as they are. Without an installed driver the call
  // reaches no handler and changes nothing.
  void Interrupt(MouseRegisters& regs);

  // Host side.
  void SetInstalled(bool installed) { installed_ = installed; }
  bool Installed() const { return installed_; }
  void SetButtonCount(int count) { buttonCount_ = count; }
  // Moves the pointer now, clamped.
  void Move(int dx, int dy);
  // Motion that has arrived, taken into the pointer at the next read.
  void Arrive(int dx, int dy);
  // Motion the program has not read yet: arrived, or left in the pointer away from the park
  // (the program's next read sees it, within the clamp).
  ScreenPoint Unread() const {
    return {arrivedX_ + x_ - kPointerParkX, arrivedY_ + y_ - kPointerParkY};
  }
  void SetButton(MouseButton button, bool down);
  int X() const { return x_; }
  int Y() const { return y_; }
  std::uint16_t Buttons() const { return buttons_; }
  // How many times the program has set the pointer (function 4), to tell whether it parked.
  std::uint64_t PositionsSet() const { return positionsSet_; }

 private:
  bool installed_ = true;
  int buttonCount_ = 2;
  int x_ = 320;
  int y_ = 240;
  std::uint16_t buttons_ = 0;
  int arrivedX_ = 0;
  int arrivedY_ = 0;
  std::uint64_t positionsSet_ = 0;
};

}  // namespace tesseral::platform

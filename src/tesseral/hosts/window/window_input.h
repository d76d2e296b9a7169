// Desktop input turned into the PC's mouse, keyboard and shift-state byte, one retrace at
// a time, through the machine's input queue.
//
// The program sees only the mouse driver's relative motion, but the desktop pointer is
// absolute: the window host aims, as emulators' mouse integration does. At each retrace
// where the pointer is over the frame, the motion fed is what brings the cursor's hot spot
// to the frame pixel under the pointer, never more than one read of the driver carries
// without clamping (the rest follows at the next retrace). A button change over the frame
// waits in the queue until the cursor stands where it happened (within a few polls), so a
// quick move and click lands where the person clicked. When the program moves the cursor
// itself the desktop pointer is to follow it (Aim returns where to). While the pointer is
// off the frame nothing is aimed, unless a button is held: a drag goes on at the frame's
// edge nearest the pointer. When the pointer comes back the cursor goes to it.
//
// Captured, the pointer is the host's alone and moves the cursor by relative motion, scaled
// to frame pixels, as a mouse does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "tesseral/hosts/common/hot_spot_probe.h"
#include "tesseral/hosts/window/window_geometry.h"
#include "tesseral/platform/input_queue.h"
#include "tesseral/platform/mouse_driver.h"
#include "tesseral/platform/pc_machine.h"

namespace tesseral::hosts {

// A position in window pixels.
struct WindowPoint {
  int x = 0;
  int y = 0;
  bool operator==(const WindowPoint&) const = default;
};

class WindowInput {
 public:
  // Frames a button state lasts at least: one poll of the program.
  static constexpr std::uint64_t kButtonHoldFrames = 2;
  // Clicks that may wait for the program at most (more than a person makes in the time the
  // program takes them); a burst beyond keeps its latest, so what follows is not held back.
  static constexpr std::size_t kButtonBacklogClicks = 4;

  // Input goes to `queue`, which must outlive this.
  explicit WindowInput(platform::InputQueue& queue);

  void SetViewport(const Viewport& view);
  // The desktop pointer stands at this window position (also outside the window, while a
  // button held drags it there).
  void PointerAt(int windowX, int windowY);
  // The pointer left the window.
  void PointerLeft();
  void SetCaptured(bool captured);
  bool Captured() const { return captured_; }
  // Relative motion in window pixels, while captured.
  void PointerMoved(int windowDx, int windowDy);
  void Button(platform::MouseButton button, bool down);
  // The button is down: the one record of the buttons held.
  bool Held(platform::MouseButton button) const { return held_[ButtonIndex(button)]; }
  void Key(platform::KeyStroke key);
  void ShiftState(std::uint8_t state);

  // At a retrace, before the queue is delivered: queues the motion that aims the cursor.
  // Returns the window position the desktop pointer is to be warped to when the program
  // moved the cursor itself (the first retrace counts as such a move).
  std::optional<WindowPoint> Aim(const platform::MouseDriver& driver, ScreenPoint hotSpot);
  // After the queue was delivered at that retrace.
  void Delivered(const platform::MouseDriver& driver);

 private:
  std::optional<ScreenPoint> PointerOnFrame() const;
  // Where the cursor is to go: the pointer's frame pixel, or in a drag off the frame the
  // nearest one.
  std::optional<ScreenPoint> AimedAt() const;
  WindowPoint WindowPixel(ScreenPoint frame) const;
  static std::size_t ButtonIndex(platform::MouseButton button) {
    return button == platform::MouseButton::kLeft ? 0 : 1;
  }

  platform::InputQueue& queue_;
  Viewport view_;
  bool inside_ = false;  // the pointer is in the window
  WindowPoint pointer_;
  bool captured_ = false;
  std::array<bool, 2> held_{};      // the left and right buttons are down
  bool rejoin_ = false;             // just released: the desktop pointer goes to the cursor
  std::array<int, 2> owed_{};       // captured motion not yet fed, in window pixels
  std::optional<ScreenPoint> hot_;  // the hot spot at the last retrace
  ScreenPoint unread_;              // motion the driver held unread after the last delivery
};

// A window host's input at retrace `frame`: the cursor aimed (when the probe is set), the
// machine's queue delivered to the machine and the listener. Returns where the desktop
// pointer is to be warped to, if anywhere.
std::optional<WindowPoint> DeliverWindowInput(WindowInput& input, platform::PcMachine& machine,
                                              std::uint64_t frame, const HotSpotProbe& hotSpot,
                                              platform::InputListener* listener);

}  // namespace tesseral::hosts

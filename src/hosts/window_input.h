// Desktop input turned into the PC's mouse, keyboard and shift-state byte, one retrace at
// a time.
//
// A window host hands every event here as it arrives and calls Deliver at each retrace.
// The pointer's position becomes the mouse driver's relative motion in frame pixels, so the
// software cursor follows the desktop pointer one to one and the driver's and the cursor's
// clamps apply as on the machine. Motion goes through a MotionFeed, as the script host's
// does, so that no park of the pointer swallows it and a recorded `move` replays alike: the
// host's Mouse() must call BeforeDriverCall. Input is delivered in the order it arrived; a
// button keeps each state for at least one poll of the program (two frames), so that a
// click shorter than a poll is still seen, and whatever came after it waits that long too.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "hosts/motion_feed.h"
#include "hosts/window_geometry.h"
#include "hosts/window_recording.h"
#include "tesseral/platform/pc_machine.h"

namespace tesseral::hosts {

class WindowInput {
 public:
  // Frames a button state lasts at least: one poll of the program.
  static constexpr std::uint64_t kButtonHoldFrames = 2;

  // The frame's place in the window changed: the pointer keeps its frame position anew,
  // without motion.
  void SetViewport(const Viewport& view);
  // The desktop pointer stands at this window position. The first position only sets where
  // it is; every later one moves the mouse by the difference in frame pixels.
  void PointerAt(int windowX, int windowY);
  void Button(platform::MouseButton button, bool down);
  void Key(platform::KeyStroke key);
  void ShiftState(std::uint8_t state);

  // At retrace `frame`: hands what may pass now to the machine and, when recording, to the
  // recorder. Frames must increase from one call to the next.
  void Deliver(platform::PcMachine& machine, std::uint64_t frame, SessionRecorder* recorder);
  // True while input waits for a later retrace.
  bool Pending() const { return !queue_.empty(); }
  // The program is about to call the mouse driver: motion handed over goes in first.
  void BeforeDriverCall(platform::MouseDriver& driver) { feed_.BeforeCall(driver); }

 private:
  enum class Kind : std::uint8_t { kMove, kButton, kKey, kShift };
  struct Event {
    Kind kind;
    int dx = 0;
    int dy = 0;
    platform::MouseButton button = platform::MouseButton::kLeft;
    bool down = false;
    platform::KeyStroke key{};
    std::uint8_t shift = 0;
  };

  // False when the event must wait for a later retrace.
  bool Apply(const Event& event, platform::PcMachine& machine, std::uint64_t frame,
             SessionRecorder* recorder);

  std::deque<Event> queue_;
  Viewport view_;
  bool located_ = false;  // a pointer position is known
  int windowX_ = 0;
  int windowY_ = 0;
  int frameX_ = 0;
  int frameY_ = 0;
  std::array<bool, 2> down_{};
  std::array<std::uint64_t, 2> changedAt_{};  // frame of each button's last change
  std::array<bool, 2> changed_{};             // the button has changed at all
  MotionFeed feed_;
};

}  // namespace tesseral::hosts

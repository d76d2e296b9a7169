// The machine's one way in for input: pointer motion, mouse buttons, keys and the
// shift-state byte, queued as they arrive and delivered at a retrace.
//
// Every host feeds this queue (the in-memory host's tests, the script runner, the window)
// and delivers it at each retrace, so input reaches the program the same way whatever stands
// in for the PC. Delivered motion goes to the mouse driver as motion that has arrived
// (MouseDriver::Arrive), which the program's next read takes in, so that no park of the
// pointer between two reads can swallow it.
//
// Events are delivered in the order they came. Two rules may hold one back, and with it
// everything after it:
// - a button keeps each state for at least `SetButtonHold` frames (none unless set), so a
//   click shorter than one poll of the program is still seen;
// - a button change queued as waiting for the cursor waits until the cursor's hot spot
//   stands where the change happened, at most kCursorPatience deliveries. Motion queued
//   behind such a change passes it: that motion is what brings the cursor there.
//
// With those rules a burst of clicks faster than the program takes them would hold back
// what follows for as long as they take. A host may bound the backlog (SetButtonBacklog):
// past the bound the oldest press still queued goes with its release, so the latest clicks
// stay, a button held stays held, presses and releases stay in pairs, and the motion around
// the pair is merged. Keys and the shift state are never dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tesseral/platform/keyboard.h"
#include "tesseral/platform/mouse_driver.h"

namespace tesseral::platform {

// Told of every event as it reaches the machine, at retrace `frame`.
class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void Motion(std::uint64_t frame, int dx, int dy) = 0;
  virtual void Button(std::uint64_t frame, MouseButton button, bool down) = 0;
  // `stored` is false when the keyboard buffer was full and dropped the key.
  virtual void Key(std::uint64_t frame, KeyStroke key, bool stored) = 0;
  virtual void ShiftState(std::uint64_t frame, std::uint8_t before, std::uint8_t after) = 0;
};

// The parts of the machine that input reaches.
struct InputTargets {
  MouseDriver& mouse;
  KeyboardBuffer& keyboard;
  std::uint8_t& shiftState;
};

class InputQueue {
 public:
  // Deliveries a button change waits for the cursor before it goes in regardless: the
  // cursor may never get there (the program holds it, or clamps it at an edge). Twelve
  // polls: a read carries 64 pixels leftwards, so crossing the screen takes ten.
  static constexpr int kCursorPatience = 24;

  void Motion(int dx, int dy);
  // `at` set: the change waits until the cursor's hot spot stands there.
  void Button(MouseButton button, bool down, std::optional<ScreenPoint> at = std::nullopt);
  void Key(KeyStroke key);
  // The whole shift-state byte.
  void ShiftState(std::uint8_t state);

  // Frames a button state lasts at least; 0 for none.
  void SetButtonHold(std::uint64_t frames) { buttonHold_ = frames; }
  // Clicks (a press with its release) that may wait in the queue; 0 for no bound.
  void SetButtonBacklog(std::size_t clicks) { buttonBacklog_ = clicks; }
  // Clicks dropped by that bound so far.
  std::uint64_t DroppedClicks() const { return droppedClicks_; }

  // At retrace `frame` (increasing from call to call): hands over what may pass now.
  // `hotSpot` is where the cursor's hot spot stands, if the host can tell.
  void Deliver(std::uint64_t frame, InputTargets targets, std::optional<ScreenPoint> hotSpot,
               InputListener* listener);

  bool Pending() const { return !events_.empty(); }
  // The events queued and not delivered yet.
  std::size_t Size() const { return events_.size(); }
  // Changes waiting for the cursor wait no more: it cannot get where they happened.
  void StopWaitingForCursor();
  // The motion queued and not delivered yet.
  ScreenPoint QueuedMotion() const;

  // The aimer, the one way every host and test puts the cursor somewhere. Queues as much of
  // the motion (dx, dy) as one read of `driver` carries on top of the motion already on its
  // way (held unread by the driver, or queued), so that the clamp never cuts it; returns the
  // motion queued. The rest is for later retraces.
  ScreenPoint QueueWithinRead(const MouseDriver& driver, int dx, int dy);
  // Queues the motion that brings the cursor's hot spot from `hotSpot` to `target`, the
  // motion on its way counted as made, within what one read carries. Returns it.
  ScreenPoint AimAt(const MouseDriver& driver, ScreenPoint hotSpot, ScreenPoint target);
  // The motion on its way to the program: held unread by the driver, or queued.
  ScreenPoint MotionOnItsWay(const MouseDriver& driver) const;
  // Where the first change waiting for the cursor wants it, if one waits.
  std::optional<ScreenPoint> CursorWanted() const;

 private:
  enum class Kind : std::uint8_t { kMotion, kButton, kKey, kShift };
  struct Event {
    Kind kind = Kind::kMotion;
    int dx = 0;
    int dy = 0;
    MouseButton button = MouseButton::kLeft;
    bool down = false;
    std::optional<ScreenPoint> at;
    int waited = 0;  // deliveries it has waited for the cursor
    KeyStroke key{};
    std::uint8_t shift = 0;
  };
  enum class Verdict : std::uint8_t { kGo, kHold, kWaitForCursor };

  // Queues as much of (dx, dy) as one read carries on top of `onItsWay`; returns it.
  ScreenPoint QueueCarried(int dx, int dy, ScreenPoint onItsWay);
  Verdict Judge(Event& event, std::uint64_t frame, std::optional<ScreenPoint> hotSpot) const;
  // Drops the oldest queued press and its release while more clicks wait than the bound.
  void KeepBacklog();
  void Apply(const Event& event, std::uint64_t frame, InputTargets targets,
             InputListener* listener);

  // A few events at most; a vector keeps its storage, so delivering allocates nothing.
  std::vector<Event> events_;
  std::uint64_t buttonHold_ = 0;
  std::size_t buttonBacklog_ = 0;
  std::uint64_t droppedClicks_ = 0;
  std::array<bool, 2> changed_{};             // the button has changed at all
  std::array<std::uint64_t, 2> changedAt_{};  // the frame of its last change
};

}  // namespace tesseral::platform

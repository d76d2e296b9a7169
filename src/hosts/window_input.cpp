/*
 * Queues window events and applies them from the front at each retrace. Pointer positions become
 * differences in frame pixels, while buttons, keys and shift states are queued as they come. Apply
 * hands motion to the feed and the rest to the machine, and an event it refuses stops the queue,
 * which keeps the order of arrival.
 */
#include "hosts/window_input.h"

#include <algorithm>

#include "tesseral/platform/mouse_driver.h"

namespace tesseral::hosts {

namespace {

// The driver clamps its pointer to 0..639 and 0..479, so larger steps have the same effect;
// cutting them keeps recorded moves within the screen's size.
int DriverStep(int delta) {
  return std::clamp(delta, -platform::MouseDriver::kMaxX, platform::MouseDriver::kMaxX);
}

}  // namespace

void WindowInput::SetViewport(const Viewport& view) {
  view_ = view;
  if (located_) {
    // Without this, the next PointerAt would take the change of viewport for motion.
    frameX_ = FrameCoordinate(windowX_, view_.x, view_.scale);
    frameY_ = FrameCoordinate(windowY_, view_.y, view_.scale);
  }
}

void WindowInput::PointerAt(int windowX, int windowY) {
  const int x = FrameCoordinate(windowX, view_.x, view_.scale);
  const int y = FrameCoordinate(windowY, view_.y, view_.scale);
  if (located_ && (x != frameX_ || y != frameY_)) {
    // Only the newest event may absorb motion; merging past a button would shift where the click
    // lands. Moves of (3, 0) and (2, 1) become one of (5, 1).
    if (!queue_.empty() && queue_.back().kind == Kind::kMove) {
      queue_.back().dx += x - frameX_;
      queue_.back().dy += y - frameY_;
    } else {
      queue_.push_back({Kind::kMove, x - frameX_, y - frameY_});
    }
  }
  located_ = true;
  windowX_ = windowX;
  windowY_ = windowY;
  frameX_ = x;
  frameY_ = y;
}

void WindowInput::Button(platform::MouseButton button, bool down) {
  Event event{Kind::kButton};
  event.button = button;
  event.down = down;
  queue_.push_back(event);
}

void WindowInput::Key(platform::KeyStroke key) {
  Event event{Kind::kKey};
  event.key = key;
  queue_.push_back(event);
}

void WindowInput::ShiftState(std::uint8_t state) {
  Event event{Kind::kShift};
  event.shift = state;
  queue_.push_back(event);
}

void WindowInput::Deliver(platform::PcMachine& machine, std::uint64_t frame,
                          SessionRecorder* recorder) {
  while (!queue_.empty() && Apply(queue_.front(), machine, frame, recorder)) queue_.pop_front();
}

bool WindowInput::Apply(const Event& event, platform::PcMachine& machine, std::uint64_t frame,
                        SessionRecorder* recorder) {
  switch (event.kind) {
    case Kind::kMove: {
      const int dx = DriverStep(event.dx);
      const int dy = DriverStep(event.dy);
      feed_.Add(dx, dy);
      if (recorder) recorder->Move(frame, dx, dy);
      return true;
    }
    case Kind::kButton: {
      const auto b = static_cast<std::size_t>(event.button);
      // Tested before the hold, so a repeated state does not block the queue.
      if (down_[b] == event.down) return true;  // no change: nothing to deliver
      // After a press at frame 10, a release waits at 11 and passes at 12. Without changed_, the
      // initial zero in changedAt_ would hold back a first press at frame 0 or 1.
      if (changed_[b] && frame < changedAt_[b] + kButtonHoldFrames) return false;
      down_[b] = event.down;
      changed_[b] = true;
      changedAt_[b] = frame;
      machine.Mouse().SetButton(event.button, event.down);
      if (recorder) recorder->Button(frame, event.button, event.down);
      return true;
    }
    case Kind::kKey:
      machine.Keyboard().Push(event.key);  // a full buffer drops it, as the BIOS does
      if (recorder) recorder->Key(frame, event.key);
      return true;
    case Kind::kShift: {
      // Read before the change, because the recorder takes both the old and the new state.
      const std::uint8_t before = machine.ShiftState();
      machine.SetShiftState(event.shift);
      if (recorder) recorder->ShiftState(frame, before, event.shift);
      return true;
    }
  }
  return true;
}

}  // namespace tesseral::hosts

/*
 * Holds input in arrival order until a retrace lets it through. The adding methods append events,
 * and Deliver walks the queue, asks Judge about each event and has Apply change the mouse,
 * keyboard or shift state and tell the listener. A button change can stay back, either because the
 * same button changed too recently or because the cursor has not reached its point. AimAt and
 * QueueWithinRead add motion cut to what one driver read can carry, counting what is already under
 * way.
 */
#include "tesseral/platform/input_queue.h"

#include <algorithm>

namespace tesseral::platform {

namespace {

// What one read carries on top of the motion already on its way before the driver's clamp
// cuts it.
int Carry(int wanted, int onItsWay, int park, int max) {
  // The driver's position after the read must stay within 0..max. With park 300, max 639 and 100
  // on its way, a wanted 500 is cut to 239, as 300 + 100 + 239 = 639. If the motion on its way
  // already overshoots, even a wanted 0 comes back as a correction.
  return std::clamp(wanted, -park - onItsWay, max - park - onItsWay);
}

}  // namespace

void InputQueue::Motion(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  // Only the last event is merged into, so motion never moves across a button or key queued in
  // between.
  if (!events_.empty() && events_.back().kind == Kind::kMotion) {
    events_.back().dx += dx;
    events_.back().dy += dy;
    return;
  }
  Event event;
  event.kind = Kind::kMotion;
  event.dx = dx;
  event.dy = dy;
  events_.push_back(event);
}

void InputQueue::Button(MouseButton button, bool down, std::optional<ScreenPoint> at) {
  Event event;
  event.kind = Kind::kButton;
  event.button = button;
  event.down = down;
  event.at = at;
  events_.push_back(event);
  // A backlog of 0 means no limit.
  if (buttonBacklog_ != 0) KeepBacklog();
}

// Drops whole clicks, oldest first, until the queued presses are within buttonBacklog_. With a
// limit of 1, left down, left up, left down loses its first two events and keeps the newest press.
void InputQueue::KeepBacklog() {
  for (;;) {
    std::size_t presses = 0;
    for (const Event& event : events_) {
      if (event.kind == Kind::kButton && event.down) ++presses;
    }
    if (presses <= buttonBacklog_) return;
    // The oldest press whose release is queued too; a press without one is a button held.
    std::size_t press = events_.size();
    std::size_t release = events_.size();
    for (std::size_t i = 0; i < events_.size() && release == events_.size(); ++i) {
      const Event& candidate = events_[i];
      if (candidate.kind != Kind::kButton || !candidate.down) continue;
      for (std::size_t j = i + 1; j < events_.size(); ++j) {
        const Event& later = events_[j];
        // The next event of the same button settles it: a release makes the pair, another press
        // rules this candidate out.
        if (later.kind == Kind::kButton && later.button == candidate.button) {
          if (!later.down) {
            press = i;
            release = j;
          }
          break;
        }
      }
    }
    // No complete click is left, so the queue stays over the limit rather than lose half of one.
    if (release == events_.size()) return;
    // The release lies further back, so erasing it first leaves the index of the press valid.
    events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(release));
    events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(press));
    ++droppedClicks_;
    // The motion on either side of what went is one motion now.
    for (std::size_t i = 1; i < events_.size();) {
      // The index stays put after a merge, so a longer run of motion folds into one event.
      if (events_[i].kind == Kind::kMotion && events_[i - 1].kind == Kind::kMotion) {
        events_[i - 1].dx += events_[i].dx;
        events_[i - 1].dy += events_[i].dy;
        events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
  }
}

void InputQueue::Key(KeyStroke key) {
  Event event;
  event.kind = Kind::kKey;
  event.key = key;
  events_.push_back(event);
}

void InputQueue::ShiftState(std::uint8_t state) {
  Event event;
  event.kind = Kind::kShift;
  event.shift = state;
  events_.push_back(event);
}

void InputQueue::StopWaitingForCursor() {
  // The button changes stay queued; they only lose the point they waited for.
  for (Event& event : events_) event.at.reset();
}

ScreenPoint InputQueue::QueuedMotion() const {
  ScreenPoint sum;
  for (const Event& event : events_) {
    if (event.kind != Kind::kMotion) continue;
    sum.x += event.dx;
    sum.y += event.dy;
  }
  return sum;
}

ScreenPoint InputQueue::MotionOnItsWay(const MouseDriver& driver) const {
  const ScreenPoint unread = driver.Unread();
  const ScreenPoint queued = QueuedMotion();
  return {unread.x + queued.x, unread.y + queued.y};
}

ScreenPoint InputQueue::QueueWithinRead(const MouseDriver& driver, int dx, int dy) {
  return QueueCarried(dx, dy, MotionOnItsWay(driver));
}

ScreenPoint InputQueue::AimAt(const MouseDriver& driver, ScreenPoint hotSpot, ScreenPoint target) {
  const ScreenPoint onItsWay = MotionOnItsWay(driver);
  // For a hot spot at 150, a target at 200 and 20 already on its way, 30 more is asked for.
  return QueueCarried(target.x - hotSpot.x - onItsWay.x, target.y - hotSpot.y - onItsWay.y,
                      onItsWay);
}

ScreenPoint InputQueue::QueueCarried(int dx, int dy, ScreenPoint onItsWay) {
  const ScreenPoint carried{Carry(dx, onItsWay.x, kPointerParkX, MouseDriver::kMaxX),
                            Carry(dy, onItsWay.y, kPointerParkY, MouseDriver::kMaxY)};
  Motion(carried.x, carried.y);
  return carried;
}

std::optional<ScreenPoint> InputQueue::CursorWanted() const {
  for (const Event& event : events_) {
    if (event.kind == Kind::kButton && event.at) return event.at;
  }
  return std::nullopt;
}

InputQueue::Verdict InputQueue::Judge(Event& event, std::uint64_t frame,
                                      std::optional<ScreenPoint> hotSpot) const {
  if (event.kind != Kind::kButton) return Verdict::kGo;
  const auto b = static_cast<std::size_t>(event.button);
  // With a hold of 2 and a change at frame 10, the next change of that button is held at 11 and
  // goes at 12. changed_ keeps a button's first change from being held.
  if (buttonHold_ != 0 && changed_[b] && frame < changedAt_[b] + buttonHold_) {
    return Verdict::kHold;
  }
  // An unknown hot spot counts as not there yet. The wait is counted on the event itself, so it
  // ends after kCursorPatience tries even if the cursor never arrives.
  if (event.at && hotSpot != event.at && event.waited < kCursorPatience) {
    ++event.waited;
    return Verdict::kWaitForCursor;
  }
  return Verdict::kGo;
}

void InputQueue::Deliver(std::uint64_t frame, InputTargets targets,
                         std::optional<ScreenPoint> hotSpot, InputListener* listener) {
  // Motion passes a change that waits for the cursor; it stays behind one that is held.
  // The events that stay move down over those that went, in one pass, so that a long queue
  // (a script's many lines in one retrace) costs its length, not its square.
  std::size_t kept = 0;
  bool waiting = false;
  std::size_t i = 0;
  for (; i < events_.size(); ++i) {
    Event& event = events_[i];
    // Only motion goes on, since it is what brings the cursor to the point; keys, shift changes
    // and later buttons keep their order behind the waiting one.
    if (waiting) {
      if (event.kind == Kind::kMotion) {
        Apply(event, frame, targets, listener);
      } else {
        events_[kept++] = event;
      }
      continue;
    }
    const Verdict verdict = Judge(event, frame, hotSpot);
    if (verdict == Verdict::kHold) break;  // it and everything behind it stay as they are
    if (verdict == Verdict::kWaitForCursor) {
      waiting = true;
      events_[kept++] = event;
      continue;
    }
    Apply(event, frame, targets, listener);
  }
  const auto at = [this](std::size_t n) { return events_.begin() + static_cast<std::ptrdiff_t>(n); };
  // Closes the gap between the kept events and the untouched tail from i on. For a waiting button,
  // a motion and a key, kept is 2 and i is 3, so one slot goes.
  if (kept < i) events_.erase(std::move(at(i), events_.end(), at(kept)), events_.end());
}

void InputQueue::Apply(const Event& event, std::uint64_t frame, InputTargets targets,
                       InputListener* listener) {
  switch (event.kind) {
    case Kind::kMotion:
      targets.mouse.Arrive(event.dx, event.dy);
      if (listener) listener->Motion(frame, event.dx, event.dy);
      return;
    case Kind::kButton: {
      const auto b = static_cast<std::size_t>(event.button);
      const bool down = (targets.mouse.Buttons() >> b & 1u) != 0;
      // Leaving here also leaves changedAt_ alone, so a repeated state does not lengthen the hold.
      if (down == event.down) return;  // no change: nothing to deliver
      changed_[b] = true;
      changedAt_[b] = frame;
      targets.mouse.SetButton(event.button, event.down);
      if (listener) listener->Button(frame, event.button, event.down);
      return;
    }
    case Kind::kKey: {
      const bool stored = targets.keyboard.Push(event.key);  // a full buffer drops it
      if (listener) listener->Key(frame, event.key, stored);
      return;
    }
    case Kind::kShift: {
      // Read before it is overwritten, as the listener needs both values to tell which bits
      // changed.
      const std::uint8_t before = targets.shiftState;
      targets.shiftState = event.shift;
      if (listener) listener->ShiftState(frame, before, event.shift);
      return;
    }
  }
}

}  // namespace tesseral::platform

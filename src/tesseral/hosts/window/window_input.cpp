#include "tesseral/hosts/window/window_input.h"

#include <algorithm>

namespace tesseral::hosts {

namespace {

using platform::MouseDriver;

}  // namespace

WindowInput::WindowInput(platform::InputQueue& queue) : queue_(queue) {
  queue_.SetButtonHold(kButtonHoldFrames);
  queue_.SetButtonBacklog(kButtonBacklogClicks);
}

void WindowInput::SetViewport(const Viewport& view) {
  view_ = view;
}

void WindowInput::PointerAt(int windowX, int windowY) {
  inside_ = true;
  pointer_ = {windowX, windowY};
}

void WindowInput::PointerLeft() {
  inside_ = false;
}

void WindowInput::SetCaptured(bool captured) {
  rejoin_ = captured_ && !captured;
  captured_ = captured;
  owed_ = {};
}

void WindowInput::PointerMoved(int windowDx, int windowDy) {
  if (!captured_) return;
  owed_[0] += windowDx;
  owed_[1] += windowDy;
}

std::optional<ScreenPoint> WindowInput::PointerOnFrame() const {
  if (!inside_ || captured_) return std::nullopt;
  const ScreenPoint frame{FrameCoordinate(pointer_.x, view_.x, view_.scale),
                          FrameCoordinate(pointer_.y, view_.y, view_.scale)};
  if (frame.x < 0 || frame.x > MouseDriver::kMaxX || frame.y < 0 || frame.y > MouseDriver::kMaxY) {
    return std::nullopt;  // in the letterbox, or beyond the window in a drag
  }
  return frame;
}

std::optional<ScreenPoint> WindowInput::AimedAt() const {
  if (const std::optional<ScreenPoint> frame = PointerOnFrame()) return frame;
  if (!inside_ || captured_ || (!held_[0] && !held_[1])) return std::nullopt;
  // A drag off the frame goes on at the frame's edge nearest the pointer, as far as the
  // cursor goes: the toolkit keeps the hot spot off the last column and row.
  return ScreenPoint{
      std::clamp(FrameCoordinate(pointer_.x, view_.x, view_.scale), 0, MouseDriver::kMaxX - 1),
      std::clamp(FrameCoordinate(pointer_.y, view_.y, view_.scale), 0, MouseDriver::kMaxY - 1)};
}

WindowPoint WindowInput::WindowPixel(ScreenPoint frame) const {
  // The middle of the frame pixel's square, so that it maps back to the same pixel.
  return {view_.x + frame.x * view_.scale + view_.scale / 2,
          view_.y + frame.y * view_.scale + view_.scale / 2};
}

void WindowInput::Button(platform::MouseButton button, bool down) {
  // A press is placed as the pointer was before it, a release as the drag it ends.
  const std::optional<ScreenPoint> at = AimedAt();
  held_[ButtonIndex(button)] = down;
  queue_.Button(button, down, at);
}

void WindowInput::Key(platform::KeyStroke key) {
  queue_.Key(key);
}

void WindowInput::ShiftState(std::uint8_t state) {
  queue_.ShiftState(state);
}

std::optional<WindowPoint> WindowInput::Aim(const MouseDriver& driver, ScreenPoint hotSpot) {
  const ScreenPoint unread = driver.Unread();
  // The hot spot moves only by the motion the program read since the last retrace; any
  // other change is the program's own doing, and the desktop pointer goes along.
  const bool moved = !hot_ || hotSpot != ScreenPoint{hot_->x + unread_.x - unread.x,
                                                     hot_->y + unread_.y - unread.y};
  hot_ = hotSpot;
  std::optional<WindowPoint> warp;
  if (rejoin_) {
    rejoin_ = false;
    inside_ = true;
    warp = WindowPixel(hotSpot);
    pointer_ = *warp;
  } else if (moved && PointerOnFrame()) {
    warp = WindowPixel(hotSpot);
    pointer_ = *warp;
    // The cursor went elsewhere (the program's move, or its clamp at an edge): a click
    // waiting for it to arrive goes where it is.
    queue_.StopWaitingForCursor();
  }

  if (captured_) {
    const int scale = std::max(view_.scale, 1);
    const ScreenPoint carried = queue_.QueueWithinRead(driver, owed_[0] / scale, owed_[1] / scale);
    owed_[0] -= carried.x * scale;  // the rest, and what one read cannot carry, comes later
    owed_[1] -= carried.y * scale;
    return warp;
  }

  // A button change waiting for the cursor is aimed at first, then the pointer.
  std::optional<ScreenPoint> target = queue_.CursorWanted();
  if (!target) target = AimedAt();
  if (target) queue_.AimAt(driver, hotSpot, *target);
  return warp;
}

void WindowInput::Delivered(const MouseDriver& driver) {
  unread_ = driver.Unread();
}

std::optional<WindowPoint> DeliverWindowInput(WindowInput& input, platform::PcMachine& machine,
                                              std::uint64_t frame, const HotSpotProbe& hotSpot,
                                              platform::InputListener* listener) {
  std::optional<ScreenPoint> hot;
  std::optional<WindowPoint> warp;
  if (hotSpot) hot = hotSpot();
  if (hot) warp = input.Aim(machine.Mouse(), *hot);
  machine.DeliverInput(frame, hot, listener);
  input.Delivered(machine.Mouse());
  return warp;
}

}  // namespace tesseral::hosts

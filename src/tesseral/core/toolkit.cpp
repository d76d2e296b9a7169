#include "tesseral/core/toolkit.h"

namespace tesseral {

namespace {
// The one piece of process-wide state: which toolkit the free functions act on.
Toolkit* current = nullptr;
}  // namespace

Toolkit::Toolkit(platform::Host& h) : host(h), display(h.Display()), previous_(current) {
  if (host.CurrentDisplayMode() == platform::DisplayMode::kText) {
    host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  }
  current = this;
}

Toolkit::~Toolkit() {
  current = previous_;
}

NoToolkit::NoToolkit()
    : std::logic_error("no toolkit: create a tesseral::Toolkit on a host before drawing") {}

namespace {
Toolkit& Writable() {
  if (current == nullptr) [[unlikely]]
    throw NoToolkit();
  return *current;
}
}  // namespace

const Toolkit& Current() {
  return Writable();
}

DrawingState& DrawingRecord() {
  return Writable().drawing;
}

CursorState& CursorRecord() {
  return Writable().cursor;
}

PollState& PollRecord() {
  return Writable().polling;
}

ButtonTable& ButtonRecord() {
  return Writable().buttons;
}

WidgetState& WidgetRecord() {
  return Writable().widgets;
}

bool HasToolkit() {
  return current != nullptr;
}

}  // namespace tesseral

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

Toolkit& Current() {
  if (current == nullptr) [[unlikely]]
    throw NoToolkit();
  return *current;
}

bool HasToolkit() {
  return current != nullptr;
}

}  // namespace tesseral

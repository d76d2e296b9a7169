#include "tesseral/core/toolkit.h"

#include <cassert>

namespace tesseral {

namespace {
// The one piece of process-wide state: which toolkit the free functions act on.
Toolkit* current = nullptr;
}  // namespace

Toolkit::Toolkit(platform::Host& h) : host(h), display(h.Display()), previous_(current) {
  current = this;
}

Toolkit::~Toolkit() {
  current = previous_;
}

Toolkit& Current() {
  assert(current != nullptr && "no toolkit: create a tesseral::Toolkit first");
  return *current;
}

bool HasToolkit() {
  return current != nullptr;
}

}  // namespace tesseral

// A scope with the cursor hidden: whatever is drawn over the screen inside it stays out of the
// cursor's save-under buffer, and the cursor comes back at the end of the scope, unless the
// toolkit it was hidden on has gone (destroyed while a loop inside waited for the host) or
// is no longer the current one.
#pragma once

#include <cstdint>

#include "tesseral/core/toolkit.h"
#include "tesseral/mouse/cursor.h"

namespace tesseral {

class CursorHidden {
 public:
  CursorHidden() : serial_(Current().Serial()) { HideCursor(); }
  ~CursorHidden() {
    if (ToolkitAlive(serial_) && Current().Serial() == serial_) ShowCursor();
  }
  CursorHidden(const CursorHidden&) = delete;
  CursorHidden& operator=(const CursorHidden&) = delete;

 private:
  std::uint64_t serial_;
};

}  // namespace tesseral

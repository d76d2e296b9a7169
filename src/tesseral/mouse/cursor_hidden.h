// A scope with the cursor hidden: whatever is drawn over the screen inside it stays out of the
// cursor's save-under buffer, and the cursor comes back at the end of the scope.
#pragma once

#include "tesseral/mouse/cursor.h"

namespace tesseral {

class CursorHidden {
 public:
  CursorHidden() { HideCursor(); }
  ~CursorHidden() { ShowCursor(); }
  CursorHidden(const CursorHidden&) = delete;
  CursorHidden& operator=(const CursorHidden&) = delete;
};

}  // namespace tesseral

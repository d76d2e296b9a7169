// A scope with the cursor hidden: whatever is drawn over the screen inside it stays out of the
// cursor's save-under buffer, and the cursor comes back at the end of the scope, unless the
// toolkit it was hidden on has gone (destroyed while a loop inside waited for the host) or
// is no longer the current one.
//
// Scopes nest, ending in any order: the toolkit counts those open (CursorState's
// hiddenScopes); the first hides the cursor and the last to end shows it. The button
// operations (DrawButton, DrawButtons, PressButton, DeleteButton) hide and show the cursor
// through a scope of their own, so inside a program's scope they draw with the cursor
// already hidden and leave it so; outside one they hide and show it as always. HideCursor
// and ShowCursor keep no count and must still alternate: a scope opened while HideCursor has
// the cursor hidden hides it a second time.
#pragma once

#include <cstdint>

#include "tesseral/core/toolkit.h"
#include "tesseral/mouse/cursor.h"

namespace tesseral {

class CursorHidden {
 public:
  CursorHidden();
  ~CursorHidden();
  CursorHidden(const CursorHidden&) = delete;
  CursorHidden& operator=(const CursorHidden&) = delete;

 private:
  std::uint64_t serial_;
};

}  // namespace tesseral

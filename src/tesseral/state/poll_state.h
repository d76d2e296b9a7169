// State owned by the mouse layer's polling: the program's hook called at every poll, and the
// count of retraces waited for.
//
// Here beneath core, not in mouse/, because the Toolkit holds it as a member (why:
// core/toolkit.h); only mouse/ writes it, through its accessor there.
#pragma once

#include <cstdint>
#include <functional>

namespace tesseral {

struct PollState {
  std::function<void()> hook;  // called once a poll; empty: nothing is called
  bool inHook = false;         // the hook is running: polls it makes do not call it again
  std::uint64_t retraces = 0;  // retraces waited for since the toolkit was created
};

}  // namespace tesseral

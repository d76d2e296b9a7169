// State owned by the mouse layer's polling: the program's hook called at every poll, and the
// count of retraces waited for.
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

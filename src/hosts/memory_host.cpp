/*
 * Counts retraces, calling the hook on each, until a nonzero limit closes.
 */
#include "hosts/memory_host.h"

namespace tesseral::hosts {

void MemoryHost::WaitRetrace() {
  if (frameLimit_ != 0 && frames_ >= frameLimit_) throw platform::HostClosed();
  ++frames_;
  if (hook_) hook_(*this);
}

}  // namespace tesseral::hosts

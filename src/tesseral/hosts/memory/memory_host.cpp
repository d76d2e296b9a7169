/*
 * Runs one whole frame synchronously inside each retrace call.
 */
#include "tesseral/hosts/memory/memory_host.h"

namespace tesseral::hosts {

void MemoryHost::WaitRetrace() {
  // With limit 2, the third call throws, leaving frames_ at 2.
  if (frameLimit_ != 0 && frames_ >= frameLimit_) throw platform::HostClosed();
  ++frames_;
  if (hook_) hook_(*this);
  DeliverInput(frames_, probe_ ? probe_() : std::nullopt);
}

}  // namespace tesseral::hosts

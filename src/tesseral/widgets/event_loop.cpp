#include "tesseral/widgets/event_loop.h"

// Filled in below.
namespace tesseral {

void RunEventLoop(const EventLoop& loop) {
  (void)loop;
}

}  // namespace tesseral

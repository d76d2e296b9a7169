#include "tesseral/core/toolkit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace tesseral {

namespace detail {
thread_local constinit Toolkit* currentToolkit = nullptr;

void ThrowNoToolkit() {
  throw NoToolkit();
}
}  // namespace detail

namespace {
// The second process-wide variable beside the current-toolkit pointers: serials are unique
// in the process rather than per thread, so a serial taken on one thread never names a
// toolkit of another. Atomic, since threads create toolkits at the same time; it holds no
// toolkit state, so a fresh toolkit starts from the same state whatever the count.
std::atomic<std::uint64_t> nextSerial{1};
}  // namespace

Toolkit::Toolkit(platform::Host& h)
    : host(h),
      display(h.Display()),
      older_(detail::currentToolkit),
      serial_(nextSerial.fetch_add(1, std::memory_order_relaxed)),
      thread_(std::this_thread::get_id()) {
  if (host.CurrentDisplayMode() == platform::DisplayMode::kText) {
    host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  }
  // Joined to the thread's list last, so that a constructor that throws leaves no link.
  if (older_ != nullptr) older_->newer_ = this;
  detail::currentToolkit = this;
}

Toolkit::~Toolkit() {
  if (std::this_thread::get_id() != thread_) {
    // Another thread's list cannot be mended safely, and a destructor cannot throw.
    std::fputs("tesseral: a Toolkit was destroyed on a thread other than the one that created it\n",
               stderr);
    std::abort();
  }
  // Taken out of the thread's list wherever it stands, so no toolkit is left pointing at it.
  if (older_ != nullptr) older_->newer_ = newer_;
  if (newer_ != nullptr) {
    newer_->older_ = older_;
  } else {
    detail::currentToolkit = older_;
  }
}

NoToolkit::NoToolkit()
    : std::logic_error("no toolkit: create a tesseral::Toolkit on a host before drawing") {}

NoToolkit::NoToolkit(const std::string& why) : std::logic_error(why) {}

namespace {
Toolkit& Writable() {
  if (detail::currentToolkit == nullptr) [[unlikely]]
    throw NoToolkit();
  return *detail::currentToolkit;
}
}  // namespace

DrawingState& DrawingRecord() {
  return Writable().drawing;
}

CursorState& CursorRecord() {
  return Writable().cursor;
}

PollState& PollRecord() {
  return Writable().polling;
}

ButtonTable& ButtonRecord() {
  return Writable().buttons;
}

WidgetState& WidgetRecord() {
  return Writable().widgets;
}

bool HasToolkit() {
  return detail::currentToolkit != nullptr;
}

bool ToolkitAlive(std::uint64_t serial) {
  return detail::FindToolkit(serial) != nullptr;
}

void RequireCurrentToolkit(std::uint64_t serial) {
  const Toolkit* current = detail::currentToolkit;
  if (current != nullptr && current->Serial() == serial) return;
  if (!ToolkitAlive(serial)) {
    throw NoToolkit("no toolkit: the dialog's toolkit was destroyed while it ran");
  }
  throw NoToolkit(
      "no toolkit: another toolkit was made current while the dialog ran; a dialog belongs to "
      "the toolkit it started on");
}

namespace detail {

// From the current toolkit down its older ones: every toolkit of the thread outside a
// clean-up, when the current one is the newest.
Toolkit* FindToolkit(std::uint64_t serial) {
  for (Toolkit* t = currentToolkit; t != nullptr; t = t->older_) {
    if (t->Serial() == serial) return t;
  }
  return nullptr;
}

MadeCurrent::MadeCurrent(Toolkit& toolkit) : before_(currentToolkit) {
  currentToolkit = &toolkit;
}

MadeCurrent::~MadeCurrent() {
  currentToolkit = before_;
}

}  // namespace detail

}  // namespace tesseral

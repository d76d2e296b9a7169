// The in-memory host: the reference host that every test uses.
//
// Nothing is shown and nothing waits. Each retrace counts a frame, hands control to the
// test's frame hook, which queues input (Input()), and then delivers the queued input once,
// so that whole polling loops run frame by frame without threads or sleeps. A frame limit
// ends a run that would otherwise never stop (HostClosed, as when a window is closed).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "tesseral/hosts/common/hot_spot_probe.h"
#include "tesseral/platform/pc_machine.h"

namespace tesseral::hosts {

class MemoryHost : public platform::PcMachine {
 public:
  using FrameHook = std::function<void(MemoryHost&)>;

  void WaitRetrace() override;

  // Called after every retrace, with Frames() already counting it.
  void SetFrameHook(FrameHook hook) { hook_ = std::move(hook); }
  // After this many frames the next retrace throws HostClosed. 0 means no limit.
  void SetFrameLimit(std::uint64_t frames) { frameLimit_ = frames; }
  std::uint64_t Frames() const { return frames_; }
  // Where the cursor's hot spot stands, for input that waits for the cursor; none if unset.
  void SetHotSpotProbe(HotSpotProbe probe) { probe_ = std::move(probe); }

 private:
  std::uint64_t frames_ = 0;
  std::uint64_t frameLimit_ = 1'000'000;
  FrameHook hook_;
  HotSpotProbe probe_;
};

}  // namespace tesseral::hosts

// The in-memory machine fed as the window host feeds it: desktop input is handed to a
// WindowInput as events arrive, and each retrace aims the cursor and delivers the machine's
// input queue, recording it when a recorder is set.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tesseral/core/toolkit.h"
#include "tesseral/hosts/window/window_input.h"
#include "tesseral/platform/pc_machine.h"

namespace tesseral::testing {

class FedHost : public platform::PcMachine {
 public:
  // Called at every retrace, before the input is delivered, with Frames() counting it.
  using FrameHook = std::function<void(FedHost&)>;

  explicit FedHost(hosts::Viewport view = {1, 0, 0}) { input.SetViewport(view); }

  void WaitRetrace() override {
    if (frames_ >= frameLimit_) throw platform::HostClosed();
    ++frames_;
    if (hook) hook(*this);
    const auto warp = hosts::DeliverWindowInput(input, *this, frames_, HotSpot, recorder);
    if (warp) {
      warps.push_back(*warp);
      input.PointerAt(warp->x, warp->y);  // the warp's own motion event
    }
  }
  void SetFrameLimit(std::uint64_t frames) { frameLimit_ = frames; }
  std::uint64_t Frames() const { return frames_; }

  static hosts::ScreenPoint HotSpot() {
    const CursorState& c = Current().cursor;
    return {c.x + c.hotX, c.y + c.hotY};
  }

  hosts::WindowInput input{Input()};
  FrameHook hook;
  platform::InputListener* recorder = nullptr;
  std::vector<hosts::WindowPoint> warps;  // where the desktop pointer was warped to

 private:
  std::uint64_t frames_ = 0;
  std::uint64_t frameLimit_ = 100000;
};

}  // namespace tesseral::testing

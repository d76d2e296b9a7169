// Input for a program under test, given as a person would give it, frame by frame.
//
// Steps are queued before the program runs; at every retrace of the in-memory host the
// first step runs until it reports done, then the next ones in the same frame. Input goes
// through the machine's input queue, as every host's does: the pointer moves by the mouse
// driver's relative motion (Goto aims the cursor's hot spot, as the script's `goto` does),
// buttons and keys wait until the program has seen them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "tesseral/core/toolkit.h"
#include "tesseral/hosts/memory/memory_host.h"
#include "tesseral/platform/keyboard.h"
#include "tesseral/platform/mouse_driver.h"
#include "tesseral/state/cursor_state.h"

namespace tesseral::testing {

class InputSteps {
 public:
  // A step is called once a frame until it is done.
  using Step = std::function<bool()>;
  using MouseButton = platform::MouseButton;

  // A Goto that has not arrived after this many frames has failed.
  static constexpr int kGotoFrames = 600;

  explicit InputSteps(hosts::MemoryHost& host) : host_(host) {
    host_.SetFrameHook([this](hosts::MemoryHost&) { RunFrame(); });
  }
  InputSteps(const InputSteps&) = delete;
  InputSteps& operator=(const InputSteps&) = delete;

  // `step` may take the host: bool(), or bool(hosts::MemoryHost&).
  template <class F>
  InputSteps& Add(F step) {
    if constexpr (std::is_invocable_v<F, hosts::MemoryHost&>) {
      steps_.push_back([this, step = std::move(step)]() mutable { return step(host_); });
    } else {
      steps_.push_back(std::move(step));
    }
    return *this;
  }
  // Runs once, between two frames: checks, snapshots. void(), or void(hosts::MemoryHost&).
  template <class F>
  InputSteps& Then(F action) {
    if constexpr (std::is_invocable_v<F, hosts::MemoryHost&>) {
      return Add([this, action = std::move(action)]() mutable {
        action(host_);
        return true;
      });
    } else {
      return Add([action = std::move(action)]() mutable {
        action();
        return true;
      });
    }
  }

  InputSteps& Wait(int frames) {
    return Add([left = frames]() mutable { return left-- <= 0; });
  }
  // One poll of the program is two frames.
  InputSteps& Polls(int polls) { return Wait(2 * polls); }
  // Waits until the host has shown `frames` frames.
  InputSteps& AtFrame(std::uint64_t frames) {
    return Add([this, frames] { return host_.Frames() >= frames; });
  }
  // Waits for the poll after the one that saw the last input, so that the program has acted.
  InputSteps& Settle() { return Polls(1); }
  // Waits until done() holds, failing the test if it never does within `frames` frames.
  InputSteps& WaitFor(std::function<bool()> done, const std::string& what, int frames = 100) {
    return Add([done = std::move(done), what, frames]() mutable {
      if (done()) return true;
      if (--frames > 0) return false;
      ADD_FAILURE() << "never happened: " << what;
      return true;
    });
  }

  // Moves the mouse until the cursor's hot spot stands at (x, y) and the driver holds no
  // motion the program has not read.
  InputSteps& Goto(int x, int y) {
    return Add([this, x, y, frames = 0]() mutable {
      const CursorState& c = Current().cursor;
      const platform::MouseDriver& driver = host_.Mouse();
      const platform::ScreenPoint hot{c.x + c.hotX, c.y + c.hotY};
      if (hot == platform::ScreenPoint{x, y} && driver.Unread() == platform::ScreenPoint{}) {
        return true;
      }
      if (++frames > kGotoFrames) {
        ADD_FAILURE() << "the hot spot did not reach (" << x << ", " << y << ")";
        return true;
      }
      host_.Input().AimAt(driver, hot, {x, y});
      return false;
    });
  }
  // Sets both buttons and waits until a poll of the program has seen them.
  InputSteps& Buttons(bool left, bool right = false) {
    return Add([this, left, right, set = false]() mutable {
      if (!set) {
        host_.Input().Button(MouseButton::kLeft, left);
        host_.Input().Button(MouseButton::kRight, right);
        set = true;
      }
      const CursorState& c = Current().cursor;
      return (c.leftDown == 1) == left && (c.rightDown == 1) == right;
    });
  }
  // One button down or up, the other as it is, until a poll has seen it.
  InputSteps& Down(MouseButton button = MouseButton::kLeft) { return Button(button, true); }
  InputSteps& Up(MouseButton button = MouseButton::kLeft) { return Button(button, false); }
  // Down at (x, y), and kept down.
  InputSteps& Press(int x, int y, MouseButton button = MouseButton::kLeft) {
    return Goto(x, y).Down(button);
  }
  // Goto, then the buttons down until a poll has seen them, and up again until one has.
  InputSteps& Click(int x, int y, bool left = true, bool right = false) {
    return Goto(x, y).Buttons(left, right).Buttons(false, false);
  }
  InputSteps& Click(int x, int y, MouseButton button) {
    return Click(x, y, button == MouseButton::kLeft, button == MouseButton::kRight);
  }
  // A key, done once the program has read it.
  InputSteps& Key(platform::KeyStroke key) {
    return Add([this, key, queued = false]() mutable {
      if (!queued) {
        host_.Input().Key(key);
        queued = true;
        return false;  // delivered at this retrace, read after it
      }
      return host_.Keyboard().Size() == 0;
    });
  }

  // Runs the steps due at this retrace; called by the host's frame hook.
  void RunFrame() {
    if (everyFrame) everyFrame();
    RunSteps();
  }
  // Runs the steps that are done now.
  void RunSteps() {
    while (!steps_.empty() && steps_.front()()) steps_.pop_front();
  }
  bool Done() const { return steps_.empty(); }
  std::size_t StepsLeft() const { return steps_.size(); }
  void Clear() { steps_.clear(); }

  std::function<void()> everyFrame;  // runs first in every frame, when set

 private:
  InputSteps& Button(MouseButton button, bool down) {
    return Add([this, button, down, set = false]() mutable {
      if (!set) {
        host_.Input().Button(button, down);
        set = true;
      }
      const CursorState& c = Current().cursor;
      return ((button == MouseButton::kLeft ? c.leftDown : c.rightDown) == 1) == down;
    });
  }

  hosts::MemoryHost& host_;
  std::deque<Step> steps_;
};

}  // namespace tesseral::testing

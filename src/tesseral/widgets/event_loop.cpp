#include "tesseral/widgets/event_loop.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/core/types.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/mouse/poll_hook.h"
#include "tesseral/widgets/bar_loop.h"
#include "tesseral/widgets/btns.h"

namespace tesseral {

namespace {

// The idle handler and the timers, run at every poll while the loop's hook is set.
class IdleWork {
 public:
  explicit IdleWork(const EventLoop& loop) : loop_(loop) {
    const std::uint64_t now = RetraceCount();
    for (const Timer& t : loop.timers) due_.push_back(now + static_cast<std::uint64_t>(Every(t)));
  }

  void Run() {
    if (loop_.onIdle) loop_.onIdle();
    const std::uint64_t now = RetraceCount();
    for (std::size_t i = 0; i < due_.size(); ++i) {
      const Timer& t = loop_.timers[i];
      if (now < due_[i]) continue;
      due_[i] = now + static_cast<std::uint64_t>(Every(t));
      if (t.action) t.action();
    }
  }

 private:
  static int Every(const Timer& t) { return std::max(t.retraces, 1); }

  const EventLoop& loop_;
  std::vector<std::uint64_t> due_;
};

// Sets the loop's poll hook for its run and puts back the one before, however the loop ends.
class HookScope {
 public:
  explicit HookScope(IdleWork& work) : before_(SetPollHook([&work] { work.Run(); })) {}
  ~HookScope() { SetPollHook(std::move(before_)); }
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;

 private:
  PollHook before_;
};

// A press on a button of the program's: a text button shows its pressed look until the
// button comes up; anything else is handed over at once, and the release awaited after.
BarAction PressOwn(const EventLoop& loop, std::int16_t hit) {
  const bool textButton =
      Current().buttons[static_cast<std::size_t>(hit)].kind == KindCode(ButtonKind::kText);
  BarAction action = BarAction::kStay;
  if (textButton) {
    PressButton(hit);
    WaitRelease();
    PressButton(Wrap16(-hit));
    if (loop.onButton) action = loop.onButton(hit);
  } else {
    if (loop.onButton) action = loop.onButton(hit);
    WaitRelease();
  }
  return action;
}

}  // namespace

void RunEventLoop(const EventLoop& loop) {
  const BarLoop::Handler onItem = [&loop](std::int16_t item) {
    return loop.onButton ? loop.onButton(item) : BarAction::kStay;
  };
  BarLoop bar(loop.menuBar, onItem);
  const bool hasBar = !loop.menuBar.empty() && bar.Open();
  IdleWork work(loop);
  const HookScope hook(work);

  WidgetState& w = WidgetRecord();
  for (;;) {
    std::int16_t hit = ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
    const std::int16_t key = GetKey();
    BarAction action = BarAction::kStay;
    if (key != 0 && !(hasBar && bar.TakeKey(key, hit)) && loop.onKey) action = loop.onKey(key);
    if (action == BarAction::kStay && w.LeftBtn == 1) {
      if (hasBar && bar.Owns(hit)) {
        if (!bar.Press(hit)) break;
      } else if (hit != 0) {
        action = PressOwn(loop, hit);
      }
    }
    if (action == BarAction::kLeave) break;
    if (action == BarAction::kRebuild && hasBar) bar.Rebuild();
  }
  if (hasBar) bar.Close();
}

}  // namespace tesseral

#include "tesseral/widgets/event_loop.h"

#include <algorithm>
#include <functional>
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

// Retraces a poll waits for (PollMouse), at the end of which the hook runs.
constexpr std::uint64_t kPollRetraces = 2;

// The idle handler and the timers, run at every poll while the loop's hook is set. A
// handler may change the loop's handlers and timers as it runs: each is called from a copy,
// so one that replaces itself keeps what it captured until it returns; the timers are read
// afresh after each call, so a timer added starts counting at the poll the loop first sees
// it and one removed is never called again. After each call the loop's toolkit must still
// be the current one (a handler may destroy it): otherwise NoToolkit ends the loop.
class IdleWork {
 public:
  explicit IdleWork(const EventLoop& loop) : loop_(loop), serial_(Current().Serial()) {
    const std::uint64_t now = RetraceCount();
    for (const Timer& t : loop.timers) due_.push_back(now + Every(t));
  }

  void Run() {
    if (loop_.onIdle) {
      const std::function<void()> idle = loop_.onIdle;
      idle();
      RequireCurrentToolkit(serial_);
    }
    const std::uint64_t now = RetraceCount();
    for (std::size_t i = 0; i < loop_.timers.size(); ++i) {
      if (i == due_.size()) due_.push_back(now + Every(loop_.timers[i]));
      for (std::uint64_t runs = Runs(i, now); runs > 0 && i < loop_.timers.size(); --runs) {
        if (!loop_.timers[i].action) break;
        const std::function<void()> action = loop_.timers[i].action;
        action();
        RequireCurrentToolkit(serial_);
      }
    }
    if (due_.size() > loop_.timers.size()) due_.resize(loop_.timers.size());
  }

 private:
  static std::uint64_t Every(const Timer& t) {
    return static_cast<std::uint64_t>(std::max(t.retraces, 1));
  }

  // How often timer i runs at the end of the poll at `now`, its next due time moved on. A
  // poll waits two retraces, so a time due within them runs at the poll's end, and the next
  // is counted from the time it was due, not from the run: N retraces apart on the whole,
  // whatever N (a timer of 1 runs twice a poll). Times due before this poll were missed
  // while no poll called the hook (a dialog opened by a handler or a timer): they run once
  // together, not in a burst, and the times after them keep to the same grid.
  std::uint64_t Runs(std::size_t i, std::uint64_t now) {
    std::uint64_t& due = due_[i];
    if (now < due) return 0;
    const std::uint64_t every = Every(loop_.timers[i]);
    const std::uint64_t pollStart = now >= kPollRetraces ? now - kPollRetraces : 0;
    std::uint64_t runs = 0;
    if (due <= pollStart) {
      runs = 1;
      due += ((pollStart - due) / every + 1) * every;
    }
    for (; due <= now; due += every) ++runs;
    return runs;
  }

  const EventLoop& loop_;
  const std::uint64_t serial_;
  std::vector<std::uint64_t> due_;
};

// Sets the loop's poll hook for its run and puts back the one before, however the loop ends:
// on the loop's own toolkit, and not at all once that is gone (a destructor never throws).
class HookScope {
 public:
  explicit HookScope(IdleWork& work)
      : before_(SetPollHook([&work] { work.Run(); })), serial_(Current().Serial()) {}
  ~HookScope() {
    CleanUpOnToolkit(serial_, [this] { SetPollHook(std::move(before_)); });
  }
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;

 private:
  PollHook before_;
  std::uint64_t serial_;
};

// A press on a button of the program's: a text button shows its pressed look until the
// button comes up; anything else is handed over at once, and the release awaited after.
BarAction PressOwn(const EventLoop& loop, std::int16_t hit, std::uint64_t serial) {
  const bool textButton =
      Current().buttons[static_cast<std::size_t>(hit)].kind == KindCode(ButtonKind::kText);
  BarAction action = BarAction::kStay;
  const auto handOver = [&] {
    if (!loop.onButton) return;
    const std::function<BarAction(std::int16_t)> onButton = loop.onButton;
    action = onButton(hit);
    RequireCurrentToolkit(serial);
  };
  if (textButton) {
    PressButton(hit);
    WaitRelease();
    PressButton(Wrap16(-hit));
    handOver();
  } else {
    handOver();
    WaitRelease();
  }
  return action;
}

}  // namespace

void RunEventLoop(const EventLoop& loop) {
  const std::uint64_t serial = Current().Serial();
  const BarLoop::Handler onItem = [&loop](std::int16_t item) {
    if (!loop.onButton) return BarAction::kStay;
    const std::function<BarAction(std::int16_t)> onButton = loop.onButton;
    return onButton(item);
  };
  BarLoop bar(loop.menuBar, onItem);
  const bool hasBar = !loop.menuBar.empty() && bar.Open();
  // An exception from a handler closes the bar as leaving does.
  const OnUnwind closeBar([&bar, hasBar] {
    if (hasBar) bar.Close();
  });
  IdleWork work(loop);
  const HookScope hook(work);

  WidgetState& w = WidgetRecord();
  for (;;) {
    std::int16_t hit = ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
    const std::int16_t key = GetKey();
    BarAction action = BarAction::kStay;
    if (key != 0 && !(hasBar && bar.TakeKey(key, hit)) && loop.onKey) {
      const std::function<BarAction(std::int16_t)> onKey = loop.onKey;
      action = onKey(key);
      RequireCurrentToolkit(serial);
    }
    if (action == BarAction::kStay && w.LeftBtn == 1) {
      if (hasBar && bar.Owns(hit)) {
        if (!bar.Press(hit)) break;
      } else if (hit != 0) {
        action = PressOwn(loop, hit, serial);
      }
    }
    if (action == BarAction::kLeave) break;
    if (action == BarAction::kRebuild && hasBar) bar.Rebuild();
  }
  if (hasBar) bar.Close();
}

}  // namespace tesseral

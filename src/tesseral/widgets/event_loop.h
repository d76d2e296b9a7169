// The program's own loop, not modal: a menu bar and the program's buttons run together, the
// program is called for whatever is pressed, and between presses an idle hook and timers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tesseral/widgets/menu_bar.h"

namespace tesseral {

// An action every `retraces` retraces (at least 1), counted from the loop's start. A poll is
// two retraces, so an action due in the middle of a poll runs at its end, and the next is
// counted from when it was due: an odd number keeps its pace on the whole (7: at 8, 14, 22,
// 28, ...), and 1 runs twice a poll. Runs missed while no poll called the loop's hook (a
// dialog a timer opened) are made up by one run.
struct Timer {
  int retraces = 60;
  std::function<void()> action{};
};

// What the loop runs. Every handler may be left empty.
struct EventLoop {
  // A bar menu of the catalogue (a program's own, see AddMenu), opened when the loop starts
  // and worked as RunMenuBar works it; empty for none.
  std::string menuBar{};
  // Called with the record of an activated bar item, or of any other registered button the
  // left button presses (the program's own buttons and pictures: a text button shows its
  // pressed look until the button comes up and is then handed over; other kinds are handed
  // over at the press, once per press). kLeave ends the loop; kRebuild opens the bar again
  // (after a handler cleared the screen) with the item selected.
  std::function<BarAction(std::int16_t record)> onButton{};
  // Called with each key the bar does not take (with a bar: all but Enter, Left, Right,
  // Down and its Alt shortcuts). kLeave ends the loop, kRebuild opens the bar again.
  std::function<BarAction(std::int16_t key)> onKey{};
  // Called at every poll: of this loop, and of every modal widget that runs meanwhile.
  std::function<void()> onIdle{};
  std::vector<Timer> timers{};  // run, like onIdle, under modal widgets too
};

// Runs the loop until a handler answers kLeave; the bar's items are then deleted. onIdle and
// the timers are the poll hook (mouse/poll_hook.h) while the loop runs, and the hook set
// before comes back when it ends, also when HostClosed ends it. Expects the cursor shown.
void RunEventLoop(const EventLoop& loop);

}  // namespace tesseral

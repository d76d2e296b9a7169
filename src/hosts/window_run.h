// The demo in a desktop window: the options of the window host and its entry.
#pragma once

#include <iosfwd>
#include <string>

#include "hosts/hot_spot_probe.h"

namespace tesseral::hosts {

struct WindowOptions {
  int scale = 0;            // whole-number scale; 0 picks the largest that fits the desktop
  bool fullscreen = false;  // start in full screen
  std::string recordPath;   // write the session's input there as a script; empty for none
  HotSpotProbe hotSpot;     // where the cursor's hot spot is; without it nothing is aimed
};

// Runs the demo program in a window until it ends, as the program ends or as the window is
// closed. Returns the exit status: 0, or 2 with a message on `err` when no window can be
// opened (no display) or the recording cannot be written.
int RunInWindow(const WindowOptions& options, std::ostream& err);

}  // namespace tesseral::hosts

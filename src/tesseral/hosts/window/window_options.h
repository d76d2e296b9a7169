// The options of a program's window, whatever window system opens it: what the command line
// fills in and a window host's entry takes.
#pragma once

#include <string>

#include "tesseral/hosts/common/hot_spot_probe.h"

namespace tesseral::hosts {

struct WindowOptions {
  int scale = 0;             // whole-number scale; 0 picks the largest that fits the desktop
  bool fullscreen = false;   // start in full screen
  std::string recordPath{};  // write the session's input there as a script; empty for none
  HotSpotProbe hotSpot = ToolkitHotSpot;  // where the cursor's hot spot is; none: not aimed
  // The program's name in messages.
  std::string programName = "tesseral";
  // The window's title.
  std::string title = "TESSERAL";
  // What the message for a missing display suggests instead, if anything (e.g. how to run
  // the program headless).
  std::string noDisplayHint{};
};

}  // namespace tesseral::hosts

// A program in a web page: the browser host's entry.
#pragma once

#include <string_view>

#include "tesseral/hosts/common/hot_spot_probe.h"
#include "tesseral/hosts/common/program.h"

namespace tesseral::hosts {

// Runs the program on a fresh browser host until it ends; `hotSpot` tells the host where the
// cursor's hot spot is (none: the cursor is not aimed at the pointer). The retrace waits
// yield to the browser, so the call returns to JavaScript as a promise (Asyncify) that
// settles then.
void RunInBrowser(const Program& program, HotSpotProbe hotSpot = ToolkitHotSpot);

// A program's main in the page: titles the page (unless `title` is empty), runs the program
// through RunInBrowser, and when it ends lets the page show its end and "Run again", which
// runs it again. Never returns: the program's main stays where it is between the runs.
[[noreturn]] void RunInPage(const Program& program, std::string_view title);

}  // namespace tesseral::hosts

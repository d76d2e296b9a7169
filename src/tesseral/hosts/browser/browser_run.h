// A program in a web page: the browser host's entry.
#pragma once

#include "tesseral/hosts/common/hot_spot_probe.h"
#include "tesseral/hosts/common/program.h"

namespace tesseral::hosts {

// Runs the program on a fresh browser host until it ends; `hotSpot` tells the host where the
// cursor's hot spot is (none: the cursor is not aimed at the pointer). The retrace waits
// yield to the browser, so the call returns to JavaScript as a promise (Asyncify) that
// settles then.
void RunInBrowser(const Program& program, HotSpotProbe hotSpot = ToolkitHotSpot);

}  // namespace tesseral::hosts

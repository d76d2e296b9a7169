// A program in the web page: the browser host's entry.
#pragma once

#include <functional>

#include "hosts/hot_spot_probe.h"
#include "tesseral/platform/host.h"

namespace tesseral::hosts {

// Runs the program on a fresh browser host until it ends; `hotSpot` tells the host where the
// cursor's hot spot is. The retrace waits yield to the browser, so the call returns to
// JavaScript as a promise (Asyncify) that settles then.
void RunInBrowser(const std::function<void(platform::Host&)>& program, HotSpotProbe hotSpot);

}  // namespace tesseral::hosts

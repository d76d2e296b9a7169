// How a host that cannot see toolkit state learns where the cursor's hot spot stands.
#pragma once

#include <functional>

#include "tesseral/platform/input_queue.h"

namespace tesseral::hosts {

using ScreenPoint = platform::ScreenPoint;

// Where the cursor's hot spot stands now; asked only while the program runs.
using HotSpotProbe = std::function<ScreenPoint()>;

}  // namespace tesseral::hosts

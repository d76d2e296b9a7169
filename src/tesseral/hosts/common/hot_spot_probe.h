// How a host learns where the cursor's hot spot stands: it cannot see the program, so it
// asks a probe, by default the current toolkit's cursor.
#pragma once

#include <functional>
#include <optional>

#include "tesseral/platform/input_queue.h"

namespace tesseral::hosts {

using ScreenPoint = platform::ScreenPoint;

// Where the cursor's hot spot stands now; none when there is no cursor to ask.
using HotSpotProbe = std::function<std::optional<ScreenPoint>()>;

// The hot spot of the current toolkit's cursor; none while the program has no toolkit.
std::optional<ScreenPoint> ToolkitHotSpot();

}  // namespace tesseral::hosts

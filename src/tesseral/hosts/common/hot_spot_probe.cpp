/*
 * Adds the cursor's hot-spot offset to its position, once it is known that a toolkit exists.
 */
#include "tesseral/hosts/common/hot_spot_probe.h"

#include "tesseral/core/toolkit.h"

namespace tesseral::hosts {

std::optional<ScreenPoint> ToolkitHotSpot() {
  if (!HasToolkit()) return std::nullopt;
  const CursorState& cursor = Current().cursor;
  return ScreenPoint{cursor.x + cursor.hotX, cursor.y + cursor.hotY};
}

}  // namespace tesseral::hosts

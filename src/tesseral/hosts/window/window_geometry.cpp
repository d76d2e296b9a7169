/*
 * Integer arithmetic that places the frame in a window and maps positions back: FrameCoordinate
 * takes FitFrame's scale and one axis of its origin.
 */
#include "tesseral/hosts/window/window_geometry.h"

#include <algorithm>

#include "tesseral/platform/planar_display.h"

namespace tesseral::hosts {

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

// What a window needs around its content on a usual desktop: a title bar and thin borders.
constexpr int kDecorationWidth = 32;
constexpr int kDecorationHeight = 48;

}  // namespace

Viewport FitFrame(int windowWidth, int windowHeight) {
  Viewport view;
  view.scale = std::max(1, std::min(windowWidth / kScreenWidth, windowHeight / kScreenHeight));
  // Negative when the window is smaller than the frame: 600 wide gives -20, cropping both sides
  // equally.
  view.x = (windowWidth - kScreenWidth * view.scale) / 2;
  view.y = (windowHeight - kScreenHeight * view.scale) / 2;
  return view;
}

int StartingScale(int desktopWidth, int desktopHeight) {
  const int across = (desktopWidth - kDecorationWidth) / kScreenWidth;
  const int down = (desktopHeight - kDecorationHeight) / kScreenHeight;
  return std::max(1, std::min(across, down));
}

int FrameCoordinate(int windowCoordinate, int origin, int scale) {
  scale = std::max(scale, 1);
  const int offset = windowCoordinate - origin;
  const int quotient = offset / scale;
  // Division truncates towards zero, so offset -1 at scale 2 would land on pixel 0; the correction
  // makes it -1, off the frame.
  return (offset % scale != 0 && offset < 0) ? quotient - 1 : quotient;
}

}  // namespace tesseral::hosts

// Where the 640x480 frame stands in a desktop window, and how big the window starts.
//
// The frame is scaled by a whole number (sharp pixels) and centred; what is left of the
// window is the letterbox. Pointer positions in window pixels map back to frame pixels
// through the same numbers, so the software cursor follows the desktop pointer one to one.
#pragma once

namespace tesseral::hosts {

// The frame's scale and the window position of its top-left pixel.
struct Viewport {
  int scale = 1;
  int x = 0;
  int y = 0;
  bool operator==(const Viewport&) const = default;
};

// The largest whole scale that fits a window of this size (at least 1), centred.
Viewport FitFrame(int windowWidth, int windowHeight);

// The largest whole scale (at least 1) whose window, with room left for a title bar and a
// frame, fits the usable desktop area.
int StartingScale(int desktopWidth, int desktopHeight);

// The frame pixel under a window position; outside the frame when the position lies in the
// letterbox or beyond the window. Rounds towards minus infinity, so that every frame pixel
// covers exactly scale x scale window pixels.
int FrameCoordinate(int windowCoordinate, int origin, int scale);

}  // namespace tesseral::hosts

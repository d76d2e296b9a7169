// The check behind `expect`: which pixels of a screen rectangle are not of one colour.
#pragma once

#include "tesseral/platform/planar_display.h"

namespace tesseral::hosts {

struct ColourMismatch {
  long count = 0;  // pixels of another colour
  // The first of them, row by row from the top and left to right; when count > 0.
  int firstX = 0;
  int firstY = 0;
  int firstColour = 0;
};

// Pixels x1..x2 of rows y1..y2 (x1 <= x2, y1 <= y2, all on the screen) compared with
// `colour` (0..15) eight at a time, a byte of each plane, straight from the planes.
ColourMismatch FindOtherColours(const platform::PlanarDisplay& display, int x1, int y1, int x2,
                                int y2, int colour);

}  // namespace tesseral::hosts

// Plane passes: an operation selects plane 0 and draws all its pixels' plane-0 bits, then
// does the same for planes 1, 2 and 3, so each plane is selected once per operation.
#pragma once

#include "tesseral/core/toolkit.h"

namespace tesseral {

// Runs pass(planeMask) for the four planes in order.
template <class Pass>
void PlanePasses(Pass&& pass) {
  platform::PlanarDisplay& display = Current().display;
  display.BeginPlaneAccess();
  for (int plane = 0; plane < platform::kPlaneCount; ++plane) {
    display.SelectPlane(plane);
    pass(1 << plane);
  }
}

}  // namespace tesseral

// State owned by the drawing layer.
//
// Here beneath core, not in gfx/, because the Toolkit holds it as a member (why:
// core/toolkit.h); only gfx/ writes it, through its accessor there.
#pragma once

#include <cstdint>

namespace tesseral {

struct DrawingState {
  // Colour of the last ClearScreen, stored whole; DeleteButton erases with it.
  std::int16_t ScreenBackground = 0;
  // Bevel colours; the start values are those of the "white" scheme.
  std::int16_t FrameColor = 7;
  std::int16_t LightColor = 15;
  std::int16_t DarkColor = 8;
};

}  // namespace tesseral

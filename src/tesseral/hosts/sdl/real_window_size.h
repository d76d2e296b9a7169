// The size (and colour depth) a window really has on the screen, asked of the window system.
//
// SDL's own record can be wrong: on X without a window manager a request for full screen
// goes unanswered, yet SDL records the window as filling the display.
#pragma once

#include <optional>

struct SDL_Window;

namespace tesseral::hosts {

struct WindowSize {
  int width = 0;
  int height = 0;
  int depth = 0;  // bits per pixel of the window's colours
};

// None when the window system cannot be asked (then SDL's record is all there is).
std::optional<WindowSize> RealWindowSize(SDL_Window* window);

}  // namespace tesseral::hosts

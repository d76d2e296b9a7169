#include "tesseral/hosts/sdl/real_window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace tesseral::hosts {

std::optional<WindowSize> RealWindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  // SDL has the X library loaded already; it is looked up rather than linked, so that the
  // host needs no more than SDL to build and run.
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (xlib == nullptr) return std::nullopt;
  using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*,
                                 unsigned*, unsigned*);
  const auto getGeometry = reinterpret_cast<GetGeometry>(SDL_LoadFunction(xlib, "XGetGeometry"));
  std::optional<WindowSize> size;
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (getGeometry != nullptr && getGeometry(info.info.x11.display, info.info.x11.window, &root, &x,
                                            &y, &width, &height, &border, &depth) != 0) {
    size = WindowSize{static_cast<int>(width), static_cast<int>(height), static_cast<int>(depth)};
  }
  SDL_UnloadObject(xlib);
  return size;
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace tesseral::hosts

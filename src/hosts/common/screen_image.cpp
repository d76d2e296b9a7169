/*
 * Turns the adapter's bit planes into one colour index per pixel: CaptureScreen collects pointers
 * to the planes and ImageOfPlanes merges them.
 */
#include "tesseral/hosts/common/screen_image.h"

namespace tesseral::hosts {

IndexedImage ImageOfPlanes(const PlaneViews& planes) {
  IndexedImage image;
  image.width = platform::kScreenWidth;
  image.height = platform::kScreenHeight;
  image.pixels.assign(static_cast<std::size_t>(image.width * image.height), 0);
  for (int p = 0; p < platform::kPlaneCount; ++p) {
    const platform::VgaAdapter::Plane& plane = *planes[static_cast<std::size_t>(p)];
    for (std::size_t offset = 0; offset < plane.size(); ++offset) {
      const std::uint8_t bits = plane[offset];
      // The pixels start at 0 and planes only add bits, so an empty byte changes nothing.
      if (bits == 0) continue;
      std::uint8_t* out = &image.pixels[offset * 8];  // 8 pixels a byte, rows back to back
      for (int bit = 0; bit < 8; ++bit) {
        // The top bit is the leftmost pixel: 0x80 in planes 0 and 2 makes out[0] 5.
        if (bits & (0x80 >> bit)) out[bit] = static_cast<std::uint8_t>(out[bit] | (1 << p));
      }
    }
  }
  return image;
}

IndexedImage CaptureScreen(const platform::VgaAdapter& vga) {
  PlaneViews planes{};
  for (int p = 0; p < platform::kPlaneCount; ++p) {
    planes[static_cast<std::size_t>(p)] = &vga.PlaneData(p);
  }
  return ImageOfPlanes(planes);
}

}  // namespace tesseral::hosts

// Reading a recorded GIF back with giflib, image by image, and putting it together.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tesseral/hosts/common/screen_image.h"
#include "tesseral/hosts/common/vga_palette.h"

namespace tesseral::hosts::testing {

// One image of the recording: a rectangle placed on the screen, with one palette index a pixel,
// row by row from the top.
struct GifImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delay = 0;     // centiseconds
  int disposal = 0;  // DISPOSE_* of giflib
  std::vector<std::uint8_t> pixels;
};

// When ok is false, the sizes stay 0 and both lists stay empty.
struct GifFile {
  bool ok = false;
  int width = 0;
  int height = 0;
  std::vector<Rgb> palette;
  std::vector<GifImage> images;

  int TotalDelay() const {
    int total = 0;
    for (const GifImage& i : images) total += i.delay;
    return total;
  }
  // The screen after the first `count` images, each drawn over the ones before.
  IndexedImage Composite(std::size_t count) const {
    IndexedImage canvas{width, height,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
    // A count beyond the number of images draws them all.
    for (std::size_t n = 0; n < count && n < images.size(); ++n) {
      const GifImage& i = images[n];
      for (int y = 0; y < i.height; ++y) {
        for (int x = 0; x < i.width; ++x) {
          // Every pixel overwrites the canvas; transparency and disposal are not applied. An image
          // at left 100, top 50 on a screen 640 wide starts at index 50 * 640 + 100 = 32100. The
          // image must lie within the screen.
          canvas.pixels[static_cast<std::size_t>((i.top + y) * width + i.left + x)] =
              i.pixels[static_cast<std::size_t>(y * i.width + x)];
        }
      }
    }
    return canvas;
  }
};

// Returns a file with ok false if the GIF cannot be opened or decoded, or has no global colour
// map.
inline GifFile ReadGif(const std::filesystem::path& path) {
  GifFile file;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return file;
  if (DGifSlurp(gif) == GIF_OK && gif->SColorMap != nullptr) {
    file.ok = true;
    file.width = gif->SWidth;
    file.height = gif->SHeight;
    for (int c = 0; c < gif->SColorMap->ColorCount; ++c) {
      const GifColorType& rgb = gif->SColorMap->Colors[c];
      file.palette.push_back({rgb.Red, rgb.Green, rgb.Blue});
    }
    for (int n = 0; n < gif->ImageCount; ++n) {
      const SavedImage& saved = gif->SavedImages[n];
      GifImage image;
      image.left = saved.ImageDesc.Left;
      image.top = saved.ImageDesc.Top;
      image.width = saved.ImageDesc.Width;
      image.height = saved.ImageDesc.Height;
      GraphicsControlBlock control{};
      // An image without a graphics control block keeps a delay and disposal of 0.
      if (DGifSavedExtensionToGCB(gif, n, &control) == GIF_OK) {
        image.delay = control.DelayTime;
        image.disposal = control.DisposalMode;
      }
      // Copied because giflib owns the raster and frees it when the file is closed.
      image.pixels.assign(saved.RasterBits,
                          saved.RasterBits + static_cast<std::size_t>(image.width * image.height));
      file.images.push_back(std::move(image));
    }
  }
  // Also reached when decoding failed, so the handle is released either way.
  DGifCloseFile(gif, &error);
  return file;
}

}  // namespace tesseral::hosts::testing

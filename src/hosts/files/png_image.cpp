#include "tesseral/hosts/files/png_image.h"

#include <png.h>

#include <cstring>

#include "tesseral/hosts/files/atomic_file.h"

namespace tesseral::hosts {

bool WritePng(const std::filesystem::path& path, const IndexedImage& image, std::string& error) {
  std::vector<png_byte> colormap;
  for (const Rgb& c : kVgaPalette) colormap.insert(colormap.end(), {c.r, c.g, c.b});

  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  // Sixteen entries make libpng write 4 bits a pixel.
  png.colormap_entries = kPaletteSize;
  // Screenshots are many and short-lived: speed of writing over size.
  png.flags = PNG_IMAGE_FLAG_FAST;
  AtomicFile file;
  if (!file.Open(path, error)) return false;
  const int ok =
      png_image_write_to_stdio(&png, file.Stdio(), 0, image.pixels.data(), 0, colormap.data());
  if (ok == 0) {
    error = png.message;
    png_image_free(&png);
    return false;  // the file is discarded: an earlier one stays as it was
  }
  return file.Commit(error);
}

bool ReadPng(const std::filesystem::path& path, IndexedImage& image, std::vector<Rgb>& palette,
             std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = png.message;
    return false;
  }
  if ((png.format & PNG_FORMAT_FLAG_COLORMAP) == 0) {
    error = "not a palette image";
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(png));
  std::vector<png_byte> colormap(PNG_IMAGE_COLORMAP_SIZE(png));
  if (png_image_finish_read(&png, nullptr, pixels.data(), 0, colormap.data()) == 0) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.assign(pixels.begin(), pixels.end());
  palette.clear();
  for (png_uint_32 i = 0; i < png.colormap_entries; ++i) {
    palette.push_back({colormap[3 * i], colormap[3 * i + 1], colormap[3 * i + 2]});
  }
  return true;
}

}  // namespace tesseral::hosts

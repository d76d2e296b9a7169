#include "tesseral/hosts/files/png_image.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "tesseral/hosts/files/atomic_file.h"

namespace tesseral::hosts {

namespace {

// Entry b: the eight pixels of plane byte b packed as four bytes in memory order, each
// pixel's nibble 1 where its bit is set; shifted left by p, they are plane p's bits.
constexpr std::array<std::uint32_t, 256> PackBits() {
  std::array<std::uint32_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    for (int pixel = 0; pixel < 8; ++pixel) {
      if ((b & (0x80 >> pixel)) == 0) continue;
      const int byte = std::endian::native == std::endian::little ? pixel / 2 : 3 - pixel / 2;
      const int shift = 8 * byte + (pixel % 2 == 0 ? 4 : 0);
      table[static_cast<std::size_t>(b)] |= std::uint32_t{1} << shift;
    }
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kPackBits = PackBits();

// Where the rows come from: the planes, or an image of indexes. A row is packed two pixels a
// byte, the left one in the high half.
struct RowSource {
  const PlaneViews* planes = nullptr;
  const IndexedImage* image = nullptr;

  void Pack(int y, std::uint8_t* out) const {
    if (planes != nullptr) {
      const std::size_t at = static_cast<std::size_t>(y) * platform::kBytesPerRow;
      const std::uint8_t* const p0 = (*planes)[0]->data() + at;
      const std::uint8_t* const p1 = (*planes)[1]->data() + at;
      const std::uint8_t* const p2 = (*planes)[2]->data() + at;
      const std::uint8_t* const p3 = (*planes)[3]->data() + at;
      for (int column = 0; column < platform::kBytesPerRow; ++column, out += 4) {
        const std::uint32_t four = kPackBits[p0[column]] | kPackBits[p1[column]] << 1 |
                                   kPackBits[p2[column]] << 2 | kPackBits[p3[column]] << 3;
        std::memcpy(out, &four, sizeof four);
      }
      return;
    }
    const std::uint8_t* in = image->pixels.data() + static_cast<std::size_t>(y) * image->width;
    int x = 0;
    for (; x + 1 < image->width; x += 2) {
      *out++ = static_cast<std::uint8_t>((in[x] & 0x0F) << 4 | (in[x + 1] & 0x0F));
    }
    if (x < image->width) *out = static_cast<std::uint8_t>((in[x] & 0x0F) << 4);
  }
};

// What libpng's callbacks reach: the encoded bytes, and the first error's message.
struct PngSink {
  std::vector<std::uint8_t>* bytes;
  char message[128];
};

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  try {
    sink->bytes->insert(sink->bytes->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void NoteError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// libpng reports an error by a long jump back into this function, so nothing here has a
// destructor. `row` holds one packed row.
bool EncodeRows(png_structp png, png_infop info, int width, int height, const RowSource& source,
                std::uint8_t* row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_color palette[kPaletteSize];
  for (int i = 0; i < kPaletteSize; ++i) {
    palette[i] = {kVgaPalette[i].r, kVgaPalette[i].g, kVgaPalette[i].b};
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, kPaletteSize);
  png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  // Screenshots are many and short-lived, and mostly runs of one colour: speed of writing
  // over size. The fastest level finds the long runs and the repeated rows of a screen.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    source.Pack(y, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

bool Encode(int width, int height, const RowSource& source, std::vector<std::uint8_t>& bytes,
            std::string& error) {
  std::vector<std::uint8_t> row((static_cast<std::size_t>(width) + 1) / 2);
  bytes.clear();
  PngSink sink{&bytes, "cannot encode the image"};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, NoteError, IgnoreWarning);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  bool ok = false;
  if (info != nullptr) {
    png_set_write_fn(png, &sink, AppendBytes, nullptr);
    ok = EncodeRows(png, info, width, height, source, row.data());
  }
  png_destroy_write_struct(&png, &info);
  if (!ok) error = sink.message;
  return ok;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
  AtomicFile file;
  if (!file.Open(path, error)) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stdio()) != bytes.size()) {
    error = std::strerror(errno);
    return false;  // the file is discarded: an earlier one stays as it was
  }
  return file.Commit(error);
}

}  // namespace

bool EncodePng(const IndexedImage& image, std::vector<std::uint8_t>& bytes, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    error = "the image has no pixels or not as many as its size";
    return false;
  }
  return Encode(image.width, image.height, RowSource{nullptr, &image}, bytes, error);
}

bool EncodePng(const PlaneViews& planes, std::vector<std::uint8_t>& bytes, std::string& error) {
  return Encode(platform::kScreenWidth, platform::kScreenHeight, RowSource{&planes, nullptr}, bytes,
                error);
}

bool WritePng(const std::filesystem::path& path, const IndexedImage& image, std::string& error) {
  std::vector<std::uint8_t> bytes;
  return EncodePng(image, bytes, error) && WriteFile(path, bytes, error);
}

bool WritePng(const std::filesystem::path& path, const PlaneViews& planes, std::string& error) {
  std::vector<std::uint8_t> bytes;
  return EncodePng(planes, bytes, error) && WriteFile(path, bytes, error);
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

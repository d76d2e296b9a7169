#include "tesseral/hosts/files/png_image.h"

#include <libdeflate.h>
#include <png.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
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

// The compressor and the buffers of the shots of one thread, kept from one shot to the
// next: a shot then allocates nothing, and the compressor's tables stay in the cache.
struct Scratch {
  struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
  };
  // The fastest level: screenshots are many and short-lived and mostly runs of one colour,
  // and it finds those and the repeated rows of a screen.
  std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor{libdeflate_alloc_compressor(1)};
  std::vector<std::uint8_t> rows;  // each row's filter byte (none) and its packed pixels
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

// Appends a chunk of `size` data bytes, which `fill` writes (it returns how many it wrote,
// at most `size`), with its length and checksum.
template <class Fill>
void AppendChunk(std::vector<std::uint8_t>& bytes, const char (&type)[5], std::size_t size,
                 Fill fill) {
  const std::size_t start = bytes.size();
  bytes.resize(start + 12 + size);
  std::uint8_t* const chunk = bytes.data() + start;
  std::memcpy(chunk + 4, type, 4);
  const std::size_t length = fill(chunk + 8);
  PutBigEndian(chunk, static_cast<std::uint32_t>(length));
  const auto crc = static_cast<std::uint32_t>(libdeflate_crc32(0, chunk + 4, 4 + length));
  PutBigEndian(chunk + 8 + length, crc);
  bytes.resize(start + 12 + length);
}

// A palette image of 4 bits a pixel with the VGA palette, its rows unfiltered and
// compressed in one call over all of them.
bool Encode(int width, int height, const RowSource& source, std::vector<std::uint8_t>& bytes,
            std::string& error) {
  Scratch& scratch = ThreadScratch();
  if (scratch.compressor == nullptr) {
    error = "out of memory";
    return false;
  }
  const std::size_t rowBytes = 1 + (static_cast<std::size_t>(width) + 1) / 2;
  const std::size_t rawBytes = rowBytes * static_cast<std::size_t>(height);
  try {
    scratch.rows.resize(rawBytes);
    for (int y = 0; y < height; ++y) {
      std::uint8_t* const row = scratch.rows.data() + rowBytes * static_cast<std::size_t>(y);
      row[0] = 0;  // filter type none
      source.Pack(y, row + 1);
    }
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bytes.assign(kSignature, kSignature + sizeof kSignature);
    AppendChunk(bytes, "IHDR", 13, [&](std::uint8_t* at) {
      PutBigEndian(at, static_cast<std::uint32_t>(width));
      PutBigEndian(at + 4, static_cast<std::uint32_t>(height));
      const std::uint8_t rest[5] = {4, 3, 0, 0, 0};  // depth, palette, deflate, filters, plain
      std::memcpy(at + 8, rest, sizeof rest);
      return std::size_t{13};
    });
    AppendChunk(bytes, "sRGB", 1, [](std::uint8_t* at) {
      *at = 0;  // perceptual; before the palette, as the format asks
      return std::size_t{1};
    });
    AppendChunk(bytes, "PLTE", 3 * kPaletteSize, [](std::uint8_t* at) {
      for (const Rgb& c : kVgaPalette) *at++ = c.r, *at++ = c.g, *at++ = c.b;
      return std::size_t{3 * kPaletteSize};
    });
    libdeflate_compressor* const compressor = scratch.compressor.get();
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, rawBytes);
    std::size_t compressed = 0;
    AppendChunk(bytes, "IDAT", bound, [&](std::uint8_t* at) {
      compressed = libdeflate_zlib_compress(compressor, scratch.rows.data(), rawBytes, at, bound);
      return compressed;
    });
    if (compressed == 0) {  // never within the bound, but then no file at all
      error = "cannot compress the image";
      return false;
    }
    AppendChunk(bytes, "IEND", 0, [](std::uint8_t*) { return std::size_t{0}; });
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
  return true;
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

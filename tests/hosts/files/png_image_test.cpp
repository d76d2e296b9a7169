#include "tesseral/hosts/files/png_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hosts/headless/headless_fixture.h"
#include "support/toolkit_fixture.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"

namespace tesseral::hosts {
namespace {

using testing::ScratchFolder;

class PngImageTest : public tesseral::testing::ToolkitTest {
 protected:
  // The screen written from the planes and read back with libpng: its pixels and palette.
  void ExpectShotDecodesToTheScreen(const char* what) {
    const std::filesystem::path path = scratch.Path() / "shot.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, PlanesOf(host.Vga()), error)) << what << ": " << error;
    IndexedImage image;
    std::vector<Rgb> palette;
    ASSERT_TRUE(ReadPng(path, image, palette, error)) << what << ": " << error;
    ASSERT_EQ(palette.size(), 16u) << what;
    for (int c = 0; c < 16; ++c) EXPECT_EQ(palette[c], kVgaPalette[c]) << what << ", colour " << c;
    EXPECT_EQ(image.width, 640) << what;
    EXPECT_EQ(image.height, 480) << what;
    EXPECT_EQ(image.pixels, CaptureScreen(host.Vga()).pixels) << what;
    ExpectWholeZlibStream(path, 480u * 321u, what);
  }

  // The image data inflate as one zlib stream whose checksum holds, with nothing after it
  // (a reader may ignore both, as libpng does).
  static void ExpectWholeZlibStream(const std::filesystem::path& path, std::size_t rawBytes,
                                    const char* what) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::string stream;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
      const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
      const std::size_t length = std::size_t{byte(at)} << 24 | std::size_t{byte(at + 1)} << 16 |
                                 std::size_t{byte(at + 2)} << 8 | byte(at + 3);
      if (bytes.compare(at + 4, 4, "IDAT") == 0) stream += bytes.substr(at + 8, length);
      at += 12 + length;
    }
    std::vector<std::uint8_t> raw(rawBytes + 1);
    z_stream z{};
    ASSERT_EQ(inflateInit(&z), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = raw.data();
    z.avail_out = static_cast<uInt>(raw.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << what << ": " << (z.msg ? z.msg : "");
    EXPECT_EQ(z.total_out, rawBytes) << what;
    EXPECT_EQ(z.avail_in, 0u) << what << ": bytes after the stream";
    inflateEnd(&z);
  }

  ScratchFolder scratch;
};

// The compression takes repeated rows and runs of one byte as matches: screens of long
// runs (beyond one match's 258 bytes), runs that end a pixel before the row does, rows
// repeated and rows that change by one pixel, and noise, which has no runs at all.
TEST_F(PngImageTest, EveryKindOfScreenDecodesToItsPixels) {
  ClearScreen(0);
  ExpectShotDecodesToTheScreen("a black screen");
  ClearScreen(7);
  PutPixel(639, 0, 1);
  PutPixel(0, 479, 15);
  ExpectShotDecodesToTheScreen("one colour but a pixel at two corners");
  for (std::int16_t y = 0; y < 480; ++y) HLine(y, 0, static_cast<std::int16_t>(y % 640), y % 16);
  ExpectShotDecodesToTheScreen("every row different");
  std::uint32_t seed = 12345;
  for (std::int16_t y = 100; y < 300; ++y) {
    for (std::int16_t x = 0; x < 640; ++x) {
      seed = seed * 1103515245u + 12345u;
      PutPixel(x, y, static_cast<std::int16_t>(seed >> 28));
    }
  }
  ExpectShotDecodesToTheScreen("noise in the middle");
  FillRect(0, 0, 638, 479, 12);
  ExpectShotDecodesToTheScreen("runs a pixel short of the rows");
  // The stream's last byte filled by many numbers of bits (15 pixels end it on a whole byte,
  // once padded with a stray byte): screens that differ in how many single pixels break
  // their one row of runs.
  for (int pixels = 1; pixels <= 16; ++pixels) {
    FillRect(0, 0, 639, 479, 3);
    for (int i = 0; i < pixels; ++i) PutPixel(static_cast<std::int16_t>(40 * i), 240, 9);
    const std::string what = std::to_string(pixels) + " single pixels";
    ExpectShotDecodesToTheScreen(what.c_str());
  }
}

// Images of indexes (a window's screenshot) of sizes other than the screen's, read back with
// libpng pixel for pixel: rows whose last byte holds one pixel, rows repeated, and rows too
// long to be matched whole within the compressor's window of 32,768 bytes.
TEST_F(PngImageTest, ImagesOfAnySizeDecodeToTheirPixels) {
  struct Case {
    const char* what;
    int width;
    int height;
    std::uint8_t (*pixel)(int x, int y);
  };
  static constexpr Case kCases[] = {
      {"one pixel", 1, 1, [](int, int) -> std::uint8_t { return 9; }},
      {"an odd width", 5, 3,
       [](int x, int y) { return static_cast<std::uint8_t>((x + 3 * y + 1) % 16); }},
      {"repeated rows", 40, 6,
       [](int x, int y) { return static_cast<std::uint8_t>((x / 3 + (y < 3 ? 0 : 5)) % 16); }},
      {"repeated rows as wide as the window", 65534, 2,
       [](int x, int) { return static_cast<std::uint8_t>(x / 5 % 16); }},
      {"repeated rows wider than the window", 65536, 4,
       [](int x, int y) { return static_cast<std::uint8_t>((x / 5 + (y < 2 ? 0 : 7)) % 16); }},
  };
  for (const Case& c : kCases) {
    IndexedImage written;
    written.width = c.width;
    written.height = c.height;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) written.pixels.push_back(c.pixel(x, y));
    }
    const std::filesystem::path path = scratch.Path() / "image.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, written, error)) << c.what << ": " << error;
    IndexedImage read;
    std::vector<Rgb> palette;
    ASSERT_TRUE(ReadPng(path, read, palette, error)) << c.what << ": " << error;
    EXPECT_EQ(read.width, c.width) << c.what;
    EXPECT_EQ(read.height, c.height) << c.what;
    EXPECT_EQ(read.pixels, written.pixels) << c.what;
    const std::size_t rowBytes = 1 + (static_cast<std::size_t>(c.width) + 1) / 2;
    ExpectWholeZlibStream(path, rowBytes * static_cast<std::size_t>(c.height), c.what);
  }
}

}  // namespace
}  // namespace tesseral::hosts

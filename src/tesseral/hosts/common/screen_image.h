// The screen as a picture of palette indexes, for screenshots, recordings and checks.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "tesseral/platform/vga_adapter.h"

namespace tesseral::hosts {

// width x height palette indexes (0..15), one byte a pixel, row by row from the top.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

using PlaneViews = std::array<const platform::VgaAdapter::Plane*, platform::kPlaneCount>;

// The 640x480 picture of four planes, plane p giving bit p of each colour.
IndexedImage ImageOfPlanes(const PlaneViews& planes);
// The same into `image`, reusing its storage.
void ImageOfPlanes(const PlaneViews& planes, IndexedImage& image);
// The adapter's planes, to read directly.
PlaneViews PlanesOf(const platform::VgaAdapter& vga);
// The picture the adapter's planes hold now.
IndexedImage CaptureScreen(const platform::VgaAdapter& vga);

// The rows the adapter wrote after its write count was `since`: bit r % 64 of word r / 64
// is set for row r. Where the processor has AVX-512, eight rows a comparison.
using WrittenRows = std::array<std::uint64_t, (platform::kScreenHeight + 63) / 64>;
WrittenRows RowsWrittenSince(const platform::VgaAdapter& vga, std::uint64_t since);

// Whether `rows` holds row `row` (0..479).
inline bool IsWrittenRow(const WrittenRows& rows, int row) {
  return (rows[static_cast<std::size_t>(row / 64)] >> (row % 64) & 1) != 0;
}
// The first row from `from` (0..480) on that `rows` holds, or 480 when none does (bits past
// the screen's rows count for none): rows in order are
//   for (int row = NextWrittenRow(rows, 0); row < 480; row = NextWrittenRow(rows, row + 1))
inline int NextWrittenRow(const WrittenRows& rows, int from) {
  auto w = static_cast<std::size_t>(from / 64);
  std::uint64_t bits = rows[w] >> (from % 64) << (from % 64);  // the rows before `from` off
  while (bits == 0) {
    if (++w == rows.size()) return platform::kScreenHeight;
    bits = rows[w];
  }
  return std::min(static_cast<int>(w) * 64 + std::countr_zero(bits), platform::kScreenHeight);
}

}  // namespace tesseral::hosts

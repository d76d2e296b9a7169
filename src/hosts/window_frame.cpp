/*
 * Finds which screen rows changed and turns the adapter's four bit planes into 32-bit pixels.
 * FrameChanges compares the planes with its own copy of them and yields one span of rows;
 * FrameConverter converts a range of rows through tables built once from a palette. The two share
 * no state.
 */
#include "hosts/window_frame.h"

#include <algorithm>
#include <cstring>

namespace tesseral::hosts {

namespace {

using platform::kBytesPerRow;
using platform::kPlaneCount;
using platform::kScreenHeight;

bool RowDiffers(const platform::VgaAdapter& vga,
                const std::array<platform::VgaAdapter::Plane, kPlaneCount>& shown, int row) {
  const std::size_t offset = static_cast<std::size_t>(row) * kBytesPerRow;
  for (int p = 0; p < kPlaneCount; ++p) {
    if (std::memcmp(vga.PlaneData(p).data() + offset, shown[p].data() + offset, kBytesPerRow) !=
        0) {
      return true;
    }
  }
  return false;
}

}  // namespace

PixelPalette ArgbPalette() {
  PixelPalette palette{};
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb c = kVgaPalette[i];
    palette[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  return palette;
}

FrameConverter::FrameConverter(const PixelPalette& palette) {
  for (int byte = 0; byte < 256; ++byte) {
    std::uint32_t spread = 0;
    for (int bit = 0; bit < 8; ++bit) {
      // Bit n goes to bit 4n, leaving room for the other three planes: 0x81 becomes 0x10000001.
      if (byte & (1 << bit)) spread |= 1u << (4 * bit);
    }
    spread_[byte] = spread;
    pairs_[byte] = {palette[byte >> 4], palette[byte & 0x0F]};
  }
}

void FrameConverter::ConvertRows(const platform::VgaAdapter& vga, int firstRow, int rowCount,
                                 std::uint32_t* out, std::ptrdiff_t pitch) const {
  const std::uint8_t* p0 = vga.PlaneData(0).data();
  const std::uint8_t* p1 = vga.PlaneData(1).data();
  const std::uint8_t* p2 = vga.PlaneData(2).data();
  const std::uint8_t* p3 = vga.PlaneData(3).data();
  const int begin = std::max(firstRow, 0);
  const int end = std::min(firstRow + std::max(rowCount, 0), kScreenHeight);
  for (int row = begin; row < end; ++row) {
    std::uint32_t* dst = out + (row - firstRow) * pitch;
    const int rowStart = row * kBytesPerRow;
    for (int i = rowStart; i < rowStart + kBytesPerRow; ++i) {
      // Eight colour indexes, pixel 0 in the top nibble.
      const std::uint32_t nibbles =
          spread_[p0[i]] | spread_[p1[i]] << 1 | spread_[p2[i]] << 2 | spread_[p3[i]] << 3;
      std::memcpy(dst + 0, pairs_[nibbles >> 24].data(), 8);
      std::memcpy(dst + 2, pairs_[(nibbles >> 16) & 0xFF].data(), 8);
      std::memcpy(dst + 4, pairs_[(nibbles >> 8) & 0xFF].data(), 8);
      std::memcpy(dst + 6, pairs_[nibbles & 0xFF].data(), 8);
      dst += 8;
    }
  }
}

RowSpan FrameChanges::Take(const platform::VgaAdapter& vga) {
  if (!whole_ && vga.WriteCount() == writes_) return {};
  writes_ = vga.WriteCount();
  RowSpan span;
  if (whole_) {
    span = {0, kScreenHeight};
  } else {
    int first = 0;
    while (first < kScreenHeight && !RowDiffers(vga, shown_, first)) ++first;
    // Writes that left the same bytes need no redraw, and writes_ is already updated, so they are
    // not compared again.
    if (first == kScreenHeight) return {};
    int last = kScreenHeight - 1;
    while (last > first && !RowDiffers(vga, shown_, last)) --last;
    // Unchanged rows in between are included: changes in rows 10 and 20 give {10, 11}.
    span = {first, last - first + 1};
  }
  whole_ = false;
  const std::size_t offset = static_cast<std::size_t>(span.first) * kBytesPerRow;
  const std::size_t bytes = static_cast<std::size_t>(span.count) * kBytesPerRow;
  for (int p = 0; p < kPlaneCount; ++p) {
    // Rows outside the span already match the copy.
    std::memcpy(shown_[p].data() + offset, vga.PlaneData(p).data() + offset, bytes);
  }
  return span;
}

}  // namespace tesseral::hosts

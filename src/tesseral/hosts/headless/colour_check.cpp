#include "tesseral/hosts/headless/colour_check.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tesseral::hosts {

ColourMismatch FindOtherColours(const platform::PlanarDisplay& display, int x1, int y1, int x2,
                                int y2, int colour) {
  using platform::kBytesPerRow;
  using platform::kPlaneCount;
  std::array<const std::uint8_t*, kPlaneCount> planes{};
  std::array<std::uint8_t, kPlaneCount> expected{};
  for (int p = 0; p < kPlaneCount; ++p) {
    planes[p] = display.PlaneData(p).data();
    expected[p] = (colour >> p) & 1 ? 0xFF : 0x00;
  }
  const int first = x1 / 8, last = x2 / 8;
  const auto leftMask = static_cast<std::uint8_t>(0xFF >> (x1 % 8));
  const auto rightMask = static_cast<std::uint8_t>(0xFF << (7 - x2 % 8));

  // Rows of whole bytes of one colour, to compare a row's middle with at once.
  static constexpr std::array<std::uint8_t, kBytesPerRow> kClear{};
  static constexpr std::array<std::uint8_t, kBytesPerRow> kSet = [] {
    std::array<std::uint8_t, kBytesPerRow> bytes{};
    bytes.fill(0xFF);
    return bytes;
  }();
  // Whether the bytes from `offset` to the row's last but one byte are all of the colour.
  const auto middle = static_cast<std::size_t>(last - first - 1);
  auto middleMatches = [&](int offset) {
    for (int p = 0; p < kPlaneCount; ++p) {
      const std::uint8_t* bytes = expected[p] != 0 ? kSet.data() : kClear.data();
      if (std::memcmp(planes[p] + offset, bytes, middle) != 0) return false;
    }
    return true;
  };

  ColourMismatch mismatch;
  // The pixels of other colours in the byte at `column` of row y.
  auto check = [&](int y, int column) {
    const int offset = y * kBytesPerRow + column;
    std::uint8_t wrong = 0;
    for (int p = 0; p < kPlaneCount; ++p) {
      wrong = static_cast<std::uint8_t>(wrong | (planes[p][offset] ^ expected[p]));
    }
    if (column == first) wrong &= leftMask;
    if (column == last) wrong &= rightMask;
    if (wrong == 0) return;
    if (mismatch.count == 0) {
      const int bit = std::countl_zero(wrong);  // the leftmost pixel is the byte's top bit
      mismatch.firstX = column * 8 + bit;
      mismatch.firstY = y;
      for (int p = 0; p < kPlaneCount; ++p) {
        mismatch.firstColour |= ((planes[p][offset] >> (7 - bit)) & 1) << p;
      }
    }
    mismatch.count += std::popcount(wrong);
  };
  for (int y = y1; y <= y2; ++y) {
    // The whole bytes between the edges at once where they all match, as they mostly do.
    if (last - first > 1 && middleMatches(y * kBytesPerRow + first + 1)) {
      check(y, first);
      check(y, last);
      continue;
    }
    for (int column = first; column <= last; ++column) check(y, column);
  }
  return mismatch;
}

}  // namespace tesseral::hosts

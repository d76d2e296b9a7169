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

  // Whether any pixel of the eight bytes from `offset` is of another colour.
  auto wordDiffers = [&](int offset) {
    std::uint64_t wrong = 0;
    for (int p = 0; p < kPlaneCount; ++p) {
      std::uint64_t word = 0;
      std::memcpy(&word, planes[p] + offset, sizeof word);
      wrong |= word ^ (0x0101010101010101ull * expected[p]);
    }
    return wrong != 0;
  };

  ColourMismatch mismatch;
  for (int y = y1; y <= y2; ++y) {
    for (int column = first; column <= last; ++column) {
      const int offset = y * kBytesPerRow + column;
      // Eight whole bytes at a time where they all match, as they mostly do.
      if (column > first && column + 8 <= last && !wordDiffers(offset)) {
        column += 7;
        continue;
      }
      std::uint8_t wrong = 0;
      for (int p = 0; p < kPlaneCount; ++p) {
        wrong = static_cast<std::uint8_t>(wrong | (planes[p][offset] ^ expected[p]));
      }
      if (column == first) wrong &= leftMask;
      if (column == last) wrong &= rightMask;
      if (wrong == 0) continue;
      if (mismatch.count == 0) {
        const int bit = std::countl_zero(wrong);  // the leftmost pixel is the byte's top bit
        mismatch.firstX = column * 8 + bit;
        mismatch.firstY = y;
        for (int p = 0; p < kPlaneCount; ++p) {
          mismatch.firstColour |= ((planes[p][offset] >> (7 - bit)) & 1) << p;
        }
      }
      mismatch.count += std::popcount(wrong);
    }
  }
  return mismatch;
}

}  // namespace tesseral::hosts

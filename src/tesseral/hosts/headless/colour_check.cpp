#include "tesseral/hosts/headless/colour_check.h"

#include <array>
#include <bit>
#include <cstdint>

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

  ColourMismatch mismatch;
  for (int y = y1; y <= y2; ++y) {
    for (int column = first; column <= last; ++column) {
      const int offset = y * kBytesPerRow + column;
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

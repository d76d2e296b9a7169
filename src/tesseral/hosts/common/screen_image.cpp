/*
 * Turns the adapter's bit planes into one byte per pixel, and its per-row write counts into a set
 * of changed rows. Capturing goes through pointers to the adapter's planes, so pixels are produced
 * only in the final conversion. The row search picks a wide or a plain loop at run time, both
 * giving the same bits.
 */
#include "tesseral/hosts/common/screen_image.h"

#include <bit>
#include <cstring>

// On x86 the AVX-512 code is built, and run where the processor has it.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSERAL_X86 1
#endif

namespace tesseral::hosts {

// An image already of this size keeps its pixel buffer, since the resize then allocates nothing.
void ImageOfPlanes(const PlaneViews& planes, IndexedImage& image) {
  image.width = platform::kScreenWidth;
  image.height = platform::kScreenHeight;
  image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
  // The rows lie back to back in the planes as in the image.
  platform::ColoursOfPlaneBytes(planes[0]->data(), planes[1]->data(), planes[2]->data(),
                                planes[3]->data(), platform::kPlaneBytes, image.pixels.data());
}

IndexedImage ImageOfPlanes(const PlaneViews& planes) {
  IndexedImage image;
  ImageOfPlanes(planes, image);
  return image;
}

PlaneViews PlanesOf(const platform::VgaAdapter& vga) {
  PlaneViews planes{};
  for (int p = 0; p < platform::kPlaneCount; ++p) {
    planes[static_cast<std::size_t>(p)] = &vga.PlaneData(p);
  }
  return planes;
}

IndexedImage CaptureScreen(const platform::VgaAdapter& vga) {
  return ImageOfPlanes(PlanesOf(vga));
}

namespace {

void FindWrittenRows(const std::uint64_t* counts, std::uint64_t since, WrittenRows& written) {
  for (int row = 0; row < platform::kScreenHeight; ++row) {
    // Row 70, for example, sets bit 6 of word 1. Bits are only added, so the words must start
    // cleared.
    written[static_cast<std::size_t>(row / 64)] |= std::uint64_t{counts[row] > since} << (row % 64);
  }
}

#ifdef TESSERAL_X86
// Built for AVX-512 whatever the rest of the program targets, so call it only after the processor
// check.
__attribute__((target("avx512f"))) void FindWrittenRowsAvx512(const std::uint64_t* counts,
                                                              std::uint64_t since,
                                                              WrittenRows& written) {
  static_assert(platform::kScreenHeight % 8 == 0, "rows come in eights");
  const __m512i after = _mm512_set1_epi64(static_cast<long long>(since));
  for (int row = 0; row < platform::kScreenHeight; row += 8) {
    const __m512i eight = _mm512_loadu_si512(counts + row);
    // Eight result bits never straddle two words, as row is a multiple of 8: rows 472 to 479 land
    // in bits 24 to 31 of word 7.
    written[static_cast<std::size_t>(row / 64)] |=
        std::uint64_t{_mm512_cmpgt_epu64_mask(eight, after)} << (row % 64);
  }
}
#endif

}  // namespace

WrittenRows RowsWrittenSince(const platform::VgaAdapter& vga, std::uint64_t since) {
  WrittenRows written{};
#ifdef TESSERAL_X86
  if (__builtin_cpu_supports("avx512f")) {
    FindWrittenRowsAvx512(vga.RowWriteCounts().data(), since, written);
    return written;
  }
#endif
  FindWrittenRows(vga.RowWriteCounts().data(), since, written);
  return written;
}

}  // namespace tesseral::hosts

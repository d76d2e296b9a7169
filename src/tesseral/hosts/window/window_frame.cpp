#include "tesseral/hosts/window/window_frame.h"

#include <algorithm>
#include <bit>
#include <cstring>

// On x86 the SSSE3, AVX2 and AVX-512 code is built, and run where the processor has it.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSERAL_X86 1
#endif

namespace tesseral::hosts {

namespace {

using platform::kBytesPerRow;
using platform::kPlaneCount;
using platform::kScreenHeight;
using platform::kScreenWidth;

// Whether any of `rows` rows from `row` differ.
bool RowsDiffer(const platform::VgaAdapter& vga,
                const std::array<platform::VgaAdapter::Plane, kPlaneCount>& shown, int row,
                int rows = 1) {
  const std::size_t offset = static_cast<std::size_t>(row) * kBytesPerRow;
  const std::size_t bytes = static_cast<std::size_t>(rows) * kBytesPerRow;
  for (int p = 0; p < kPlaneCount; ++p) {
    if (std::memcmp(vga.PlaneData(p).data() + offset, shown[p].data() + offset, bytes) != 0) {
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

PixelPalette RgbaPalette() {
  PixelPalette palette{};
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb c = kVgaPalette[i];
    palette[i] = 0xFF000000u | (std::uint32_t{c.b} << 16) | (std::uint32_t{c.g} << 8) | c.r;
  }
  return palette;
}

FrameConverter::FrameConverter(const PixelPalette& palette, Vectors vectors) : palette_(palette) {
  for (int byte = 0; byte < 256; ++byte) {
    std::uint32_t spread = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (byte & (1 << bit)) spread |= 1u << (4 * bit);
    }
    spread_[byte] = spread;
    pairs_[byte] = {palette[byte >> 4], palette[byte & 0x0F]};
    for (int plane = 0; plane < kPlaneCount; ++plane) {
      std::uint64_t bits = 0;
      for (int pixel = 0; pixel < 8; ++pixel) {
        if (byte & (0x80 >> pixel)) bits |= std::uint64_t{1u << plane} << (8 * pixel);
      }
      indexBits_[plane][byte] = bits;
    }
  }
  for (int colour = 0; colour < kPaletteSize; ++colour) {
    for (int channel = 0; channel < 4; ++channel) {
      channels_[channel][colour] = static_cast<std::uint8_t>(palette[colour] >> (8 * channel));
    }
  }
#ifdef TESSERAL_X86
  if (vectors != Vectors::kNever && __builtin_cpu_supports("ssse3")) way_ = Way::kSsse3;
  if (vectors != Vectors::kSsse3AtMost && vectors != Vectors::kNever &&
      __builtin_cpu_supports("avx2")) {
    way_ = Way::kAvx2;
  }
  if (vectors == Vectors::kIfAvailable && __builtin_cpu_supports("avx2") &&
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      std::endian::native == std::endian::little) {
    way_ = Way::kAvx512;
  }
#else
  (void)vectors;
#endif
}

const char* FrameConverter::WayName() const {
  switch (way_) {
    case Way::kAvx512:
      return "avx512";
    case Way::kAvx2:
      return "avx2";
    case Way::kSsse3:
      return "ssse3";
    case Way::kPlain:
      break;
  }
  return "tables";
}

void FrameConverter::ConvertRows(const platform::VgaAdapter& vga, int firstRow, int rowCount,
                                 std::uint32_t* out, std::ptrdiff_t pitch) const {
  const int begin = std::max(firstRow, 0);
  const int end = std::min(firstRow + std::max(rowCount, 0), kScreenHeight);
  // Rows that follow each other in the output too are converted as one run.
  const int rowsPerRun = pitch == kScreenWidth ? std::max(end - begin, 1) : 1;
  for (int row = begin; row < end; row += rowsPerRun) {
    const std::size_t offset = static_cast<std::size_t>(row) * kBytesPerRow;
    const std::uint8_t* const planes[kPlaneCount] = {
        vga.PlaneData(0).data() + offset, vga.PlaneData(1).data() + offset,
        vga.PlaneData(2).data() + offset, vga.PlaneData(3).data() + offset};
    std::uint32_t* dst = out + (row - firstRow) * pitch;
    const int bytes = std::min(rowsPerRun, end - row) * kBytesPerRow;
    switch (way_) {  // rows are a multiple of eight bytes
      case Way::kAvx512:
        ConvertAvx512(planes, bytes, dst);
        break;
      case Way::kAvx2:
        ConvertAvx2(planes, bytes, dst);
        break;
      case Way::kSsse3:
        ConvertVectors(planes, bytes, dst);
        break;
      case Way::kPlain:
        ConvertPlain(planes, bytes, dst);
        break;
    }
  }
}

void FrameConverter::ConvertPlain(const std::uint8_t* const planes[], int bytes,
                                  std::uint32_t* out) const {
  // Locals, so that the stores below cannot be taken to change them.
  const std::uint8_t* const p0 = planes[0];
  const std::uint8_t* const p1 = planes[1];
  const std::uint8_t* const p2 = planes[2];
  const std::uint8_t* const p3 = planes[3];
  for (int i = 0; i < bytes; ++i) {
    // Eight colour indexes, pixel 0 in the top nibble.
    const std::uint32_t nibbles =
        spread_[p0[i]] | spread_[p1[i]] << 1 | spread_[p2[i]] << 2 | spread_[p3[i]] << 3;
    std::memcpy(out + 0, pairs_[nibbles >> 24].data(), 8);
    std::memcpy(out + 2, pairs_[(nibbles >> 16) & 0xFF].data(), 8);
    std::memcpy(out + 4, pairs_[(nibbles >> 8) & 0xFF].data(), 8);
    std::memcpy(out + 6, pairs_[nibbles & 0xFF].data(), 8);
    out += 8;
  }
}

#ifdef TESSERAL_X86
__attribute__((target("ssse3"))) void FrameConverter::ConvertVectors(
    const std::uint8_t* const planes[], int bytes, std::uint32_t* out) const {
  auto table = [&](int channel) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(channels_[channel].data()));
  };
  const __m128i blue = table(0);
  const __m128i green = table(1);
  const __m128i red = table(2);
  const __m128i alpha = table(3);
  // Locals, so that the stores below cannot be taken to change them.
  const std::uint8_t* const p0 = planes[0];
  const std::uint8_t* const p1 = planes[1];
  const std::uint8_t* const p2 = planes[2];
  const std::uint8_t* const p3 = planes[3];
  const std::uint64_t* const bits0 = indexBits_[0].data();
  const std::uint64_t* const bits1 = indexBits_[1].data();
  const std::uint64_t* const bits2 = indexBits_[2].data();
  const std::uint64_t* const bits3 = indexBits_[3].data();
  auto indexes = [&](int i) {
    return static_cast<long long>(bits0[p0[i]] | bits1[p1[i]] | bits2[p2[i]] | bits3[p3[i]]);
  };
  // Sixteen pixels (two plane bytes) a step: their colour indexes as bytes, each channel
  // looked up by a shuffle, then the channels interleaved into pixels. Screens are mostly
  // runs of one colour: a step whose plane bytes are those of the step before repeats its
  // pixels.
  auto pair = [](const std::uint8_t* plane, int i) {
    std::uint16_t two = 0;
    std::memcpy(&two, plane + i, 2);
    return std::uint64_t{two};
  };
  std::uint64_t lastKey = 0;
  __m128i q0 = _mm_setzero_si128();
  __m128i q1 = q0;
  __m128i q2 = q0;
  __m128i q3 = q0;
  for (int i = 0; i < bytes; i += 2) {  // rows have an even number of bytes
    const std::uint64_t key =
        pair(p0, i) | pair(p1, i) << 16 | pair(p2, i) << 32 | pair(p3, i) << 48;
    if (i == 0 || key != lastKey) {
      lastKey = key;
      const __m128i index = _mm_set_epi64x(indexes(i + 1), indexes(i));
      const __m128i b = _mm_shuffle_epi8(blue, index);
      const __m128i g = _mm_shuffle_epi8(green, index);
      const __m128i r = _mm_shuffle_epi8(red, index);
      const __m128i a = _mm_shuffle_epi8(alpha, index);
      const __m128i bgLow = _mm_unpacklo_epi8(b, g);
      const __m128i bgHigh = _mm_unpackhi_epi8(b, g);
      const __m128i raLow = _mm_unpacklo_epi8(r, a);
      const __m128i raHigh = _mm_unpackhi_epi8(r, a);
      q0 = _mm_unpacklo_epi16(bgLow, raLow);
      q1 = _mm_unpackhi_epi16(bgLow, raLow);
      q2 = _mm_unpacklo_epi16(bgHigh, raHigh);
      q3 = _mm_unpackhi_epi16(bgHigh, raHigh);
    }
    auto* dst = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(dst + 0, q0);
    _mm_storeu_si128(dst + 1, q1);
    _mm_storeu_si128(dst + 2, q2);
    _mm_storeu_si128(dst + 3, q3);
    out += 16;
  }
}

// 32 pixels (four bytes of each plane) a step. Each plane's four bytes are spread to one
// byte a pixel by a shuffle that repeats each byte eight times, a test of each pixel's bit
// and a mask of the plane's bit; the channels are then looked up and interleaved as in the
// SSSE3 way, lane by lane, and the lanes put in pixel order.
namespace {

// Four bytes of one plane as 32 bytes, one a pixel, holding `bit` where the pixel's bit is set.
__attribute__((target("avx2"), always_inline)) inline __m256i Spread(const std::uint8_t* plane,
                                                                     int bit) {
  // Byte k of a lane repeats plane byte k / 8 (lane 0) or 2 + k / 8 (lane 1).
  const __m256i repeat = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2,
                                          2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
  const __m256i pixelBits = _mm256_set1_epi64x(static_cast<long long>(0x0102040810204080ull));
  std::uint32_t four = 0;
  std::memcpy(&four, plane, 4);
  const __m256i bytes8 = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(four)), repeat);
  const __m256i set = _mm256_cmpeq_epi8(_mm256_and_si256(bytes8, pixelBits), pixelBits);
  return _mm256_and_si256(set, _mm256_set1_epi8(static_cast<char>(bit)));
}

}  // namespace

__attribute__((target("avx2"))) void FrameConverter::ConvertAvx2(const std::uint8_t* const planes[],
                                                                 int bytes,
                                                                 std::uint32_t* out) const {
  const __m256i blue = _mm256_broadcastsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(channels_[0].data())));
  const __m256i green = _mm256_broadcastsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(channels_[1].data())));
  const __m256i red = _mm256_broadcastsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(channels_[2].data())));
  const __m256i alpha = _mm256_broadcastsi128_si256(
      _mm_load_si128(reinterpret_cast<const __m128i*>(channels_[3].data())));
  const std::uint8_t* const p0 = planes[0];
  const std::uint8_t* const p1 = planes[1];
  const std::uint8_t* const p2 = planes[2];
  const std::uint8_t* const p3 = planes[3];
  for (int i = 0; i < bytes; i += 4) {
    const __m256i index = _mm256_or_si256(_mm256_or_si256(Spread(p0 + i, 1), Spread(p1 + i, 2)),
                                          _mm256_or_si256(Spread(p2 + i, 4), Spread(p3 + i, 8)));
    const __m256i b = _mm256_shuffle_epi8(blue, index);
    const __m256i g = _mm256_shuffle_epi8(green, index);
    const __m256i r = _mm256_shuffle_epi8(red, index);
    const __m256i a = _mm256_shuffle_epi8(alpha, index);
    const __m256i bgLow = _mm256_unpacklo_epi8(b, g);
    const __m256i bgHigh = _mm256_unpackhi_epi8(b, g);
    const __m256i raLow = _mm256_unpacklo_epi8(r, a);
    const __m256i raHigh = _mm256_unpackhi_epi8(r, a);
    const __m256i q0 = _mm256_unpacklo_epi16(bgLow, raLow);    // pixels 0..3 and 16..19
    const __m256i q1 = _mm256_unpackhi_epi16(bgLow, raLow);    // 4..7 and 20..23
    const __m256i q2 = _mm256_unpacklo_epi16(bgHigh, raHigh);  // 8..11 and 24..27
    const __m256i q3 = _mm256_unpackhi_epi16(bgHigh, raHigh);  // 12..15 and 28..31
    auto* dst = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(dst + 0, _mm256_permute2x128_si256(q0, q1, 0x20));
    _mm256_storeu_si256(dst + 1, _mm256_permute2x128_si256(q2, q3, 0x20));
    _mm256_storeu_si256(dst + 2, _mm256_permute2x128_si256(q0, q1, 0x31));
    _mm256_storeu_si256(dst + 3, _mm256_permute2x128_si256(q2, q3, 0x31));
    out += 32;
  }
}

// 64 pixels (eight bytes of each plane) a step: each plane's 64 bits are a mask that puts
// the plane's bit into the index bytes of the pixels that have it (in each byte's bit order,
// so each group of eight is then reversed), and the 64 indexes are looked up sixteen at a
// time, widened to words, each the index of a word of the palette in one register. (GCC 12
// takes the intrinsics' own undefined registers for uninitialised values.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
namespace {

// Eight bytes of a plane as a mask, byte b in bits 8 b to 8 b + 7 (a little-endian machine).
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __mmask64 PlaneMask(
    const std::uint8_t* plane) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, plane, sizeof bits);
  return _cvtu64_mask64(bits);
}

}  // namespace

__attribute__((target("avx2,avx512f,avx512bw"))) void FrameConverter::ConvertAvx512(
    const std::uint8_t* const planes[], int bytes, std::uint32_t* out) const {
  const __m512i palette = _mm512_load_si512(palette_.data());
  // Each group of eight bytes in reverse order: bytes 7, 6, ... 0, 15, 14, ... 8 of each lane.
  const __m512i reverse = _mm512_set4_epi32(0x08090A0B, 0x0C0D0E0F, 0x00010203, 0x04050607);
  const std::uint8_t* const p0 = planes[0];
  const std::uint8_t* const p1 = planes[1];
  const std::uint8_t* const p2 = planes[2];
  const std::uint8_t* const p3 = planes[3];
  for (int i = 0; i < bytes; i += 8) {
    const __m512i mirrored = _mm512_or_si512(
        _mm512_or_si512(_mm512_maskz_mov_epi8(PlaneMask(p0 + i), _mm512_set1_epi8(1)),
                        _mm512_maskz_mov_epi8(PlaneMask(p1 + i), _mm512_set1_epi8(2))),
        _mm512_or_si512(_mm512_maskz_mov_epi8(PlaneMask(p2 + i), _mm512_set1_epi8(4)),
                        _mm512_maskz_mov_epi8(PlaneMask(p3 + i), _mm512_set1_epi8(8))));
    const __m512i index = _mm512_shuffle_epi8(mirrored, reverse);
    _mm512_storeu_si512(out, _mm512_permutexvar_epi32(
                                 _mm512_cvtepu8_epi32(_mm512_castsi512_si128(index)), palette));
    _mm512_storeu_si512(out + 16, _mm512_permutexvar_epi32(
                                      _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(index, 1)),
                                      palette));
    _mm512_storeu_si512(out + 32, _mm512_permutexvar_epi32(
                                      _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(index, 2)),
                                      palette));
    _mm512_storeu_si512(out + 48, _mm512_permutexvar_epi32(
                                      _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(index, 3)),
                                      palette));
    out += 64;
  }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#else
void FrameConverter::ConvertAvx512(const std::uint8_t* const planes[], int bytes,
                                   std::uint32_t* out) const {
  ConvertPlain(planes, bytes, out);
}
void FrameConverter::ConvertVectors(const std::uint8_t* const planes[], int bytes,
                                    std::uint32_t* out) const {
  ConvertPlain(planes, bytes, out);
}
void FrameConverter::ConvertAvx2(const std::uint8_t* const planes[], int bytes,
                                 std::uint32_t* out) const {
  ConvertPlain(planes, bytes, out);
}
#endif

RowSpan FrameChanges::Take(const platform::VgaAdapter& vga) {
  if (!whole_ && vga.WriteCount() == writes_) return {};
  RowSpan span;
  if (whole_) {
    span = {0, kScreenHeight};
  } else {
    // Only rows written since the last take can differ from the copy; each run of written
    // rows is compared whole first, as a rewritten frame is mostly unchanged.
    const WrittenRows written = RowsWrittenSince(vga, writes_);
    int first = kScreenHeight, last = -1;
    for (int row = NextWrittenRow(written, 0); row < kScreenHeight;) {
      int end = row + 1;
      while (end < kScreenHeight && IsWrittenRow(written, end)) ++end;
      if (RowsDiffer(vga, shown_, row, end - row)) {
        for (int r = row; r < end; ++r) {
          if (RowsDiffer(vga, shown_, r)) first = std::min(first, r), last = r;
        }
      }
      row = NextWrittenRow(written, end);
    }
    if (last < 0) {
      writes_ = vga.WriteCount();
      return {};
    }
    span = {first, last - first + 1};
  }
  writes_ = vga.WriteCount();
  whole_ = false;
  const std::size_t offset = static_cast<std::size_t>(span.first) * kBytesPerRow;
  const std::size_t bytes = static_cast<std::size_t>(span.count) * kBytesPerRow;
  for (int p = 0; p < kPlaneCount; ++p) {
    std::memcpy(shown_[p].data() + offset, vga.PlaneData(p).data() + offset, bytes);
  }
  return span;
}

}  // namespace tesseral::hosts

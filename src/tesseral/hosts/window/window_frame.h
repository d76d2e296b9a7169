// The adapter's four bit planes turned into 32-bit pixels for a screen.
//
// A window host converts a frame only when it changed: FrameChanges keeps a copy of the
// planes last shown and names the rows that differ, so that a program that rewrites the
// same pixels (a status line redrawn every poll) costs no conversion and no presenting.
// It compares only the rows the display says were written since the last look.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tesseral/hosts/common/screen_image.h"
#include "tesseral/hosts/common/vga_palette.h"
#include "tesseral/platform/vga_adapter.h"

namespace tesseral::hosts {

// A colour index 0..15 to a pixel of the screen's format.
using PixelPalette = std::array<std::uint32_t, kPaletteSize>;

// The VGA palette as 0xAARRGGBB words, opaque.
PixelPalette ArgbPalette();
// The same as R, G, B, A bytes in memory on a little-endian machine (a canvas's ImageData).
PixelPalette RgbaPalette();

// Converts with table lookups; on processors with byte shuffles (SSSE3) the palette lookup
// of sixteen pixels at a time is one shuffle per colour channel, and with AVX2 the colour
// indexes of 32 pixels are also spread from the plane bytes in vector registers; with
// AVX-512 (its byte operations among them) each plane's eight bytes are a mask that spreads
// their 64 bits into index bytes at once, and sixteen pixels are looked up in the palette's
// sixteen words by one permutation.
// The way is chosen when the converter is made, from what the processor has.
class FrameConverter {
 public:
  // The widest way the processor has; at most the AVX2 one; at most the SSSE3 one; the
  // plain tables.
  enum class Vectors : std::uint8_t { kIfAvailable, kAvx2AtMost, kSsse3AtMost, kNever };

  explicit FrameConverter(const PixelPalette& palette, Vectors vectors = Vectors::kIfAvailable);

  // Converts `rowCount` rows from `firstRow` into `out`, row after row, `pitch` pixels from
  // the start of one output row to the next. Rows outside the frame are skipped.
  void ConvertRows(const platform::VgaAdapter& vga, int firstRow, int rowCount, std::uint32_t* out,
                   std::ptrdiff_t pitch) const;
  // True when the shuffles are used.
  bool UsesVectors() const { return way_ != Way::kPlain; }
  // "avx512", "avx2", "ssse3" or "tables".
  const char* WayName() const;

 private:
  enum class Way : std::uint8_t { kPlain, kSsse3, kAvx2, kAvx512 };

  // `bytes` plane bytes from each of `planes` (whole rows) into 8 pixels each.
  void ConvertPlain(const std::uint8_t* const planes[], int bytes, std::uint32_t* out) const;
  void ConvertVectors(const std::uint8_t* const planes[], int bytes, std::uint32_t* out) const;
  // Needs a multiple of four bytes.
  void ConvertAvx2(const std::uint8_t* const planes[], int bytes, std::uint32_t* out) const;
  void ConvertAvx512(const std::uint8_t* const planes[], int bytes, std::uint32_t* out) const;

  Way way_ = Way::kPlain;
  // A plane byte spread over eight nibbles: bit b lands in bit 0 of nibble b, so pixel 0
  // (bit 7) is the top nibble.
  std::array<std::uint32_t, 256> spread_{};
  // Two colour indexes (high nibble first) as two pixels.
  std::array<std::array<std::uint32_t, 2>, 256> pairs_{};
  // For the shuffles: plane p's byte as eight colour-index bytes holding bit p, pixel 0
  // first; and each colour channel (blue, green, red, alpha) of the sixteen colours.
  std::array<std::array<std::uint64_t, 256>, platform::kPlaneCount> indexBits_{};
  alignas(16) std::array<std::array<std::uint8_t, kPaletteSize>, 4> channels_{};
  alignas(64) PixelPalette palette_{};  // for the permutation
};

// The rows [first, first + count) that changed.
struct RowSpan {
  int first = 0;
  int count = 0;
  bool Empty() const { return count == 0; }
  bool operator==(const RowSpan&) const = default;
};

class FrameChanges {
 public:
  // The rows that differ from the frame last taken; the snapshot then holds the new frame.
  // The first call after construction or Invalidate names the whole frame.
  RowSpan Take(const platform::VgaAdapter& vga);
  // The next Take names the whole frame (the window must be painted afresh).
  void Invalidate() { whole_ = true; }

 private:
  bool whole_ = true;
  std::uint64_t writes_ = 0;  // the adapter's write count at the last Take
  std::array<platform::VgaAdapter::Plane, platform::kPlaneCount> shown_{};
};

}  // namespace tesseral::hosts

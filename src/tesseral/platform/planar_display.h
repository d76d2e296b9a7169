// What the drawing layer needs of the display: four bit planes behind one address space.
//
// The planes and the choice of the plane that reads return and the planes that writes reach
// live here, so that the drawing layer's byte and span access is inline; how a plane is
// selected (on the VGA adapter, two port writes) belongs to the display that derives from
// this. Every write also notes its row, so that a viewer finds a rewritten frame's changes
// by looking at the rows written since it last looked.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tesseral::platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kBytesPerRow = kScreenWidth / 8;
inline constexpr int kPlaneBytes = kBytesPerRow * kScreenHeight;  // 38,400
inline constexpr int kPlaneCount = 4;

// For each colour, 1 in byte p of the word where the colour has bit p: times a pixel's bit,
// that pixel's bits of the four planes.
inline constexpr std::array<std::uint32_t, 16> kColourPlaneBytes = [] {
  std::array<std::uint32_t, 16> words{};
  for (std::uint32_t c = 0; c < 16; ++c) {
    for (int p = 0; p < kPlaneCount; ++p) words[c] |= ((c >> p) & 1u) << (8 * p);
  }
  return words;
}();

// For each byte of a plane, a word whose byte k is the byte's bit for pixel k (bit 7 - k).
inline constexpr std::array<std::uint64_t, 256> kPixelBytes = [] {
  std::array<std::uint64_t, 256> words{};
  for (int b = 0; b < 256; ++b) {
    for (int k = 0; k < 8; ++k)
      words[b] |= static_cast<std::uint64_t>((b >> (7 - k)) & 1) << (8 * k);
  }
  return words;
}();

// The reverse: from a word whose byte k is 0 or 1, the plane byte with pixel k's bit (7 - k)
// set where byte k is 1. Each byte's bit lands on its own place of the top byte, no carry.
constexpr std::uint8_t GatherPixelBits(std::uint64_t ones) {
  return static_cast<std::uint8_t>((ones * 0x8040201008040201ull) >> 56);
}

// The eight bytes from `at` as a word, byte k at bits 8k..8k+7, and back.
inline std::uint64_t LoadPixelBytes(const std::uint8_t* at) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, at, 8);
  } else {
    for (int k = 0; k < 8; ++k) word |= static_cast<std::uint64_t>(at[k]) << (8 * k);
  }
  return word;
}
inline void StorePixelBytes(std::uint8_t* at, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(at, &word, 8);
  } else {
    for (int k = 0; k < 8; ++k) at[k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
}

// `bytes` bytes from each of the four planes (plane p gives bit p of each colour) as the
// colours (0..15) of their pixels into `out`, one a byte, eight a plane byte, its top bit first.
inline void ColoursOfPlaneBytes(const std::uint8_t* p0, const std::uint8_t* p1,
                                const std::uint8_t* p2, const std::uint8_t* p3, int bytes,
                                std::uint8_t* out) {
  for (int i = 0; i < bytes; ++i, out += 8) {
    StorePixelBytes(out, kPixelBytes[p0[i]] | kPixelBytes[p1[i]] << 1 | kPixelBytes[p2[i]] << 2 |
                             kPixelBytes[p3[i]] << 3);
  }
}

// `count` bytes from `in` to `out` (not overlapping), for the short runs of a row: in blocks
// of fixed size, the last block overlapping the one before, rather than a copy of unknown
// size, which the compiler may make a string move that is slow to start.
inline void CopyRowBytes(std::uint8_t* out, const std::uint8_t* in, int count) {
  if (count >= 16) {
    int i = 0;
    for (; i + 32 <= count; i += 32) std::memcpy(out + i, in + i, 32);
    if (i + 16 <= count) {
      std::memcpy(out + i, in + i, 16);
      i += 16;
    }
    if (i < count) std::memcpy(out + count - 16, in + count - 16, 16);
  } else if (count >= 8) {
    std::memcpy(out, in, 8);
    std::memcpy(out + count - 8, in + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(out, in, 4);
    std::memcpy(out + count - 4, in + count - 4, 4);
  } else {
    for (int i = 0; i < count; ++i) out[i] = in[i];
  }
}

// The number of bits set in each byte.
inline constexpr std::array<std::uint8_t, 256> kBitCounts = [] {
  std::array<std::uint8_t, 256> counts{};
  for (int b = 0; b < 256; ++b) counts[b] = static_cast<std::uint8_t>(std::popcount(unsigned(b)));
  return counts;
}();

class PlanarDisplay {
 public:
  using Plane = std::array<std::uint8_t, kPlaneBytes>;

  virtual ~PlanarDisplay() = default;

  // Called once at the start of every operation that selects planes.
  virtual void BeginPlaneAccess() = 0;
  // From now on reads return plane `plane` and writes reach that plane only (0..3).
  virtual void SelectPlane(int plane) = 0;
  // The register writes of `count` operations, each BeginPlaneAccess and SelectPlane of
  // planes 0 to 3, for an operation that then writes the planes' memory itself (FillColourRows).
  virtual void RepeatPlanePasses(int count) {
    for (int i = 0; i < count; ++i) {
      BeginPlaneAccess();
      for (int plane = 0; plane < kPlaneCount; ++plane) SelectPlane(plane);
    }
  }

  // The selected plane's bytes; offsets outside the planes read 0xFF and write nothing.
  std::uint8_t ReadPlaneByte(std::uint16_t offset) const {
    return offset < kPlaneBytes ? planes_[readPlane_][offset] : 0xFF;
  }
  void WritePlaneByte(std::uint16_t offset, std::uint8_t value) {
    if (offset >= kPlaneBytes) return;
    Store(offset, value);
    Touch(offset / kBytesPerRow, 1);
  }
  // The bits of `mask` in the byte at `offset` become those of `bits`; the others stay.
  void WritePlaneBits(std::uint16_t offset, std::uint8_t mask, std::uint8_t bits) {
    if (offset >= kPlaneBytes) return;
    const std::uint8_t old = planes_[readPlane_][offset];
    Store(offset, static_cast<std::uint8_t>((old & ~mask) | (bits & mask)));
    Touch(offset / kBytesPerRow, 1);
  }
  // The same for byte `column` (0..79) of row `row` (0..479), for callers that know both.
  void WriteRowBits(int row, int column, std::uint8_t mask, std::uint8_t bits) {
    const int offset = row * kBytesPerRow + column;
    const std::uint8_t old = planes_[readPlane_][offset];
    Store(offset, static_cast<std::uint8_t>((old & ~mask) | (bits & mask)));
    Touch(row, 1);
  }
  // `count` bytes from `offset` of one row, read from or written to the selected plane.
  void ReadPlaneBytes(int offset, int count, std::uint8_t* out) const {
    std::memcpy(out, planes_[readPlane_].data() + offset, static_cast<std::size_t>(count));
  }
  void WritePlaneBytes(int offset, int count, const std::uint8_t* in) {
    for (int p = 0; p < kPlaneCount; ++p) {
      if (writeMask_ & (1 << p)) {
        std::memcpy(planes_[p].data() + offset, in, static_cast<std::size_t>(count));
      }
    }
    Touch(offset / kBytesPerRow, count);
  }
  // Bytes first..last (0..79) of rows top..bottom (0..479) of the four planes, as four passes
  // of ReadPlaneBytes would read them: plane p's rows from out + p * rows * width, row-major.
  // Rows of the full width are one run a plane.
  void ReadPlaneRows(int top, int bottom, int first, int last, std::uint8_t* out) const {
    const int width = last - first + 1;
    const int rows = bottom - top + 1;
    for (int p = 0; p < kPlaneCount; ++p) {
      const std::uint8_t* line = planes_[p].data() + top * kBytesPerRow + first;
      if (width == kBytesPerRow) {
        std::memcpy(out, line, static_cast<std::size_t>(rows * kBytesPerRow));
        out += rows * kBytesPerRow;
        continue;
      }
      for (int row = top; row <= bottom; ++row, line += kBytesPerRow, out += width) {
        CopyRowBytes(out, line, width);
      }
    }
  }
  // The reverse, as four passes of per-row writes leave the planes and the rows' counts: in
  // each row of each plane the bits of `leftMask` of byte `first` and of `rightMask` of byte
  // `last` (both masks in the one byte when first == last) take those of the copy, and the
  // bytes between are copied whole. Full rows with both edges whole are one run a plane.
  void WritePlaneRows(int top, int bottom, int first, int last, std::uint8_t leftMask,
                      std::uint8_t rightMask, const std::uint8_t* in) {
    const int width = last - first + 1;
    const int rows = bottom - top + 1;
    if (width == 1) leftMask &= rightMask;
    const bool whole = width == kBytesPerRow && leftMask == 0xFF && rightMask == 0xFF;
    for (int p = 0; p < kPlaneCount; ++p) {
      std::uint8_t* line = planes_[p].data() + top * kBytesPerRow + first;
      if (whole) {
        std::memcpy(line, in, static_cast<std::size_t>(rows * kBytesPerRow));
        in += rows * kBytesPerRow;
        continue;
      }
      if (width == 1) {
        for (int row = top; row <= bottom; ++row, line += kBytesPerRow, ++in) {
          *line = static_cast<std::uint8_t>((*line & ~leftMask) | (*in & leftMask));
        }
        continue;
      }
      // The edge bytes made first, the row copied whole, and the edge bytes put over it.
      const int end = width - 1;
      for (int row = top; row <= bottom; ++row, line += kBytesPerRow, in += width) {
        const auto left = static_cast<std::uint8_t>((line[0] & ~leftMask) | (in[0] & leftMask));
        const auto right =
            static_cast<std::uint8_t>((line[end] & ~rightMask) | (in[end] & rightMask));
        CopyRowBytes(line, in, width);
        line[0] = left;
        line[end] = right;
      }
    }
    TouchRows(top, bottom, width * kPlaneCount);
  }
  // What the plane passes of a filled rectangle in `colour` leave in the four planes,
  // written at once: pixels lo..hi of rows top..bottom (all on the screen) take colour bit p
  // in plane p. Rows of the full width are one run of bytes a plane.
  void FillColourRows(int top, int bottom, int lo, int hi, int colour) {
    std::uint8_t fills[kPlaneCount];
    for (int p = 0; p < kPlaneCount; ++p) fills[p] = (colour >> p) & 1 ? 0xFF : 0x00;
    if (lo == 0 && hi == kScreenWidth - 1) {
      const int count = (bottom - top + 1) * kBytesPerRow;
      for (int p = 0; p < kPlaneCount; ++p) {
        std::memset(planes_[p].data() + top * kBytesPerRow, fills[p],
                    static_cast<std::size_t>(count));
      }
      TouchRows(top, bottom, kBytesPerRow * kPlaneCount);
      return;
    }
    const int first = lo / 8, last = hi / 8;
    auto leftMask = static_cast<std::uint8_t>(0xFF >> (lo % 8));
    const auto rightMask = static_cast<std::uint8_t>(0xFF << (7 - hi % 8));
    if (first == last) leftMask &= rightMask;
    const int run = last - first - 1;  // whole bytes between the edges
    // Each row's edge bytes are read before anything of the row is written: a read just
    // after a short store that covers its byte would wait for the store. The run between
    // them is stored in a way chosen once for all rows.
    auto rows = [&](auto storeRun) {
      for (int p = 0; p < kPlaneCount; ++p) {
        const std::uint8_t fill = fills[p];
        const auto leftBits = static_cast<std::uint8_t>(fill & leftMask);
        const auto rightBits = static_cast<std::uint8_t>(fill & rightMask);
        std::uint8_t* line = planes_[p].data() + top * kBytesPerRow + first;
        for (int row = top; row <= bottom; ++row, line += kBytesPerRow) {
          const auto left = static_cast<std::uint8_t>((line[0] & ~leftMask) | leftBits);
          if (last > first) {
            const auto right = static_cast<std::uint8_t>((line[run + 1] & ~rightMask) | rightBits);
            storeRun(line + 1, fill);
            line[run + 1] = right;
          }
          line[0] = left;
        }
      }
    };
    if (run <= 0) {
      rows([](std::uint8_t*, std::uint8_t) {});
    } else if (run < 4) {
      rows([run](std::uint8_t* at, std::uint8_t fill) {
        for (int i = 0; i < 3; ++i) at[i < run ? i : 0] = fill;
      });
    } else if (run <= 8) {
      rows([run](std::uint8_t* at, std::uint8_t fill) {
        const std::uint32_t four = 0x01010101u * fill;
        std::memcpy(at, &four, 4);
        std::memcpy(at + run - 4, &four, 4);
      });
    } else if (run <= 16) {
      rows([run](std::uint8_t* at, std::uint8_t fill) {
        const std::uint64_t eight = 0x0101010101010101ull * fill;
        std::memcpy(at, &eight, 8);
        std::memcpy(at + run - 8, &eight, 8);
      });
    } else {
      rows([run](std::uint8_t* at, std::uint8_t fill) {
        std::memset(at, fill, static_cast<std::size_t>(run));
      });
    }
    TouchRows(top, bottom, (last - first + 1) * kPlaneCount);
  }

  // What the plane passes of one operation leave, written to all four planes at once, for an
  // operation that has made the passes' register writes (RepeatPlanePasses) and whose pass
  // for plane p reads and writes plane p only. The bits of `mask` in byte `column` (0..79)
  // of row `row` (0..479) take colour bit p in plane p.
  void WriteColourBits(int row, int column, std::uint8_t mask, int colour) {
    const int offset = row * kBytesPerRow + column;
    const std::uint32_t bits = kColourPlaneBytes[colour & 15] * mask;
    const auto keep = static_cast<std::uint8_t>(~mask);
    // The four planes written out, so that each byte's update stays in registers.
    std::uint8_t& b0 = planes_[0][offset];
    std::uint8_t& b1 = planes_[1][offset];
    std::uint8_t& b2 = planes_[2][offset];
    std::uint8_t& b3 = planes_[3][offset];
    b0 = static_cast<std::uint8_t>((b0 & keep) | bits);
    b1 = static_cast<std::uint8_t>((b1 & keep) | (bits >> 8));
    b2 = static_cast<std::uint8_t>((b2 & keep) | (bits >> 16));
    b3 = static_cast<std::uint8_t>((b3 & keep) | (bits >> 24));
    Touch(row, kPlaneCount);
  }
  // WriteColourBits of byte `column` in each of rows top..bottom (all on the screen).
  void WriteColumnColourBits(int top, int bottom, int column, std::uint8_t mask, int colour) {
    const auto keep = static_cast<std::uint8_t>(~mask);
    const std::uint32_t bits = kColourPlaneBytes[colour & 15] * mask;
    const auto bits0 = static_cast<std::uint8_t>(bits);
    const auto bits1 = static_cast<std::uint8_t>(bits >> 8);
    const auto bits2 = static_cast<std::uint8_t>(bits >> 16);
    const auto bits3 = static_cast<std::uint8_t>(bits >> 24);
    // The four planes' bytes of a row together, so that the rows share one count.
    const int first = top * kBytesPerRow + column, end = bottom * kBytesPerRow + column;
    std::uint8_t* const p0 = planes_[0].data();
    std::uint8_t* const p1 = planes_[1].data();
    std::uint8_t* const p2 = planes_[2].data();
    std::uint8_t* const p3 = planes_[3].data();
    for (int at = first; at <= end; at += kBytesPerRow) {
      p0[at] = static_cast<std::uint8_t>((p0[at] & keep) | bits0);
      p1[at] = static_cast<std::uint8_t>((p1[at] & keep) | bits1);
      p2[at] = static_cast<std::uint8_t>((p2[at] & keep) | bits2);
      p3[at] = static_cast<std::uint8_t>((p3[at] & keep) | bits3);
    }
    TouchRows(top, bottom, kPlaneCount);
  }
  // The colour (0..15) of the pixel whose bit is `bit` in byte `offset` (on the screen).
  int ColourBits(int offset, std::uint8_t bit) const {
    int colour = 0;
    for (int p = 0; p < kPlaneCount; ++p) colour |= (planes_[p][offset] & bit) ? 1 << p : 0;
    return colour;
  }
  // The colours (0..15) of pixels lo..hi of row `row` (all on the screen), one a byte.
  void ReadRowColours(int row, int lo, int hi, std::uint8_t* colours) const {
    const int offset = row * kBytesPerRow + lo / 8;
    // Byte i of `eights` is pixel lo / 8 * 8 + i: whole bytes of the planes turned at once.
    std::uint8_t eights[kScreenWidth];
    ColoursOfPlaneBytes(planes_[0].data() + offset, planes_[1].data() + offset,
                        planes_[2].data() + offset, planes_[3].data() + offset, hi / 8 - lo / 8 + 1,
                        eights);
    std::memcpy(colours, eights + lo % 8, static_cast<std::size_t>(hi - lo + 1));
  }
  // What the plane passes of PutPixel calls leave, written at once, for an operation that has
  // made their register writes: pixels lo..hi of row `row` (all on the screen) take colour
  // colours[i] & 15, except those whose byte is `skip` (-1 for none), which stay. Each byte
  // of the row is read and written once a plane. Answers the number of pixels written.
  int WriteRowColours(int row, int lo, int hi, const std::uint8_t* colours, int skip) {
    constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const int base = row * kBytesPerRow;
    const int first = lo / 8, last = hi / 8;
    // Byte i of `eights` is pixel 8 * first + i; those outside lo..hi are masked off.
    std::uint8_t eights[kScreenWidth];
    std::memset(eights, 0, 8);
    std::memset(eights + 8 * (last - first), 0, 8);
    std::memcpy(eights + lo % 8, colours, static_cast<std::size_t>(hi - lo + 1));
    int bytes = 0, pixels = 0;
    for (int column = first; column <= last; ++column) {
      // Byte k of the word is the colour of the byte's pixel k.
      const std::uint64_t eight = LoadPixelBytes(eights + 8 * (column - first));
      auto mask = static_cast<std::uint8_t>(column == first ? 0xFF >> (lo % 8) : 0xFF);
      if (column == last) mask &= static_cast<std::uint8_t>(0xFF << (7 - hi % 8));
      if (skip >= 0) {
        // Bytes that differ from `skip` have a nonzero difference: 1 in each such byte.
        const std::uint64_t differs = eight ^ (kEachByte * static_cast<std::uint8_t>(skip));
        mask &= GatherPixelBits(((((differs & kLow7) + kLow7) | differs) >> 7) & kEachByte);
      }
      if (mask == 0) continue;
      const auto keep = static_cast<std::uint8_t>(~mask);
      // The four planes written out, so that each byte's update stays in registers.
      std::uint8_t& b0 = planes_[0][base + column];
      std::uint8_t& b1 = planes_[1][base + column];
      std::uint8_t& b2 = planes_[2][base + column];
      std::uint8_t& b3 = planes_[3][base + column];
      b0 = static_cast<std::uint8_t>((b0 & keep) | (GatherPixelBits(eight & kEachByte) & mask));
      b1 = static_cast<std::uint8_t>((b1 & keep) |
                                     (GatherPixelBits((eight >> 1) & kEachByte) & mask));
      b2 = static_cast<std::uint8_t>((b2 & keep) |
                                     (GatherPixelBits((eight >> 2) & kEachByte) & mask));
      b3 = static_cast<std::uint8_t>((b3 & keep) |
                                     (GatherPixelBits((eight >> 3) & kEachByte) & mask));
      ++bytes;
      pixels += kBitCounts[mask];
    }
    if (bytes != 0) Touch(row, bytes * kPlaneCount);
    return pixels;
  }
  // `count` bytes of row `row` from byte `column` (all on the screen): the bits of masks[i]
  // take colour `foreground` where ink[i] has them set and `background` where it has not.
  void WriteRowInk(int row, int column, int count, const std::uint8_t* masks,
                   const std::uint8_t* ink, int foreground, int background) {
    const int offset = row * kBytesPerRow + column;
    for (int p = 0; p < kPlaneCount; ++p) {
      const std::uint64_t fore = (foreground >> p) & 1 ? ~0ull : 0;
      const std::uint64_t back = (background >> p) & 1 ? ~0ull : 0;
      std::uint8_t* const line = planes_[p].data() + offset;
      int i = 0;
      // Eight bytes at a time, then the rest a byte at a time.
      for (; i + 8 <= count; i += 8) {
        std::uint64_t m, in, old;
        std::memcpy(&m, masks + i, 8);
        std::memcpy(&in, ink + i, 8);
        std::memcpy(&old, line + i, 8);
        const std::uint64_t value = (in & fore) | (~in & back);
        const std::uint64_t now = (old & ~m) | (value & m);
        std::memcpy(line + i, &now, 8);
      }
      for (; i < count; ++i) {
        const auto value = static_cast<std::uint8_t>((ink[i] & fore) | (~ink[i] & back));
        line[i] = static_cast<std::uint8_t>((line[i] & ~masks[i]) | (value & masks[i]));
      }
    }
    Touch(row, count * kPlaneCount);
  }

  // Direct views for hosts (showing the frame) and tests, bypassing the selection.
  const Plane& PlaneData(int plane) const { return planes_[plane]; }
  // Memory writes so far; a row's count is that of the last write that reached it.
  std::uint64_t WriteCount() const { return writeCount_; }
  bool RowWrittenSince(int row, std::uint64_t writeCount) const {
    return rowWrites_[row] > writeCount;
  }
  // Every row's count at once, for a host that looks through them all.
  const std::array<std::uint64_t, kScreenHeight>& RowWriteCounts() const { return rowWrites_; }

 protected:
  // Reads from and writes to plane `plane` (0..3) alone.
  void SelectMemoryPlane(int plane) {
    readPlane_ = plane;
    writeMask_ = static_cast<std::uint8_t>(1 << plane);
    writePlane_ = plane;
  }
  void SelectMemory(int readPlane, std::uint8_t writeMask) {
    readPlane_ = readPlane & 3;
    writeMask_ = writeMask;
    const unsigned planes = writeMask & 0x0Fu;
    const bool single = planes != 0 && (planes & (planes - 1)) == 0;
    writePlane_ = single ? std::countr_zero(planes) : -1;
  }
  // Video memory cleared, every row written.
  void ClearMemory() {
    for (Plane& plane : planes_) plane.fill(0);
    ++writeCount_;
    rowWrites_.fill(writeCount_);
  }
  std::uint8_t MemoryByte(int plane, int offset) const { return planes_[plane][offset]; }

 private:
  void Store(int offset, std::uint8_t value) {
    if (writePlane_ >= 0) {
      planes_[writePlane_][offset] = value;
      return;
    }
    for (int p = 0; p < kPlaneCount; ++p) {
      if (writeMask_ & (1 << p)) planes_[p][offset] = value;
    }
  }
  // Touch of rows top..bottom, `bytes` each: row r's count is what it would be after the
  // rows above it, so that the rows' stores do not wait on each other (whole vectors).
  void TouchRows(int top, int bottom, int bytes) {
    if (bottom < top) return;
    const std::uint64_t before = writeCount_;
    const auto step = static_cast<std::uint64_t>(bytes);
    for (int row = top; row <= bottom; ++row) {
      rowWrites_[row] = before + step * static_cast<std::uint64_t>(row - top + 1);
    }
    writeCount_ = before + step * static_cast<std::uint64_t>(bottom - top + 1);
  }
  void Touch(int row, int bytes) {
    writeCount_ += static_cast<std::uint64_t>(bytes);
    rowWrites_[row] = writeCount_;
  }

  alignas(64) std::array<Plane, kPlaneCount> planes_{};  // whole cache lines, for the fills
  int readPlane_ = 0;
  std::uint8_t writeMask_ = 0x0F;
  int writePlane_ = -1;  // the one plane writes reach, or -1 for none or several
  std::uint64_t writeCount_ = 0;
  std::array<std::uint64_t, kScreenHeight> rowWrites_{};
};

}  // namespace tesseral::platform

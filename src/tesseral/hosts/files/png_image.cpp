#include "tesseral/hosts/files/png_image.h"

#include <png.h>
#include <zlib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "tesseral/hosts/files/atomic_file.h"

namespace tesseral::hosts {

namespace {

// Entry b: the eight pixels of plane byte b packed as four bytes in memory order, each
// pixel's nibble 1 where its bit is set; shifted left by p, they are plane p's bits.
constexpr std::array<std::uint32_t, 256> PackBits() {
  std::array<std::uint32_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    for (int pixel = 0; pixel < 8; ++pixel) {
      if ((b & (0x80 >> pixel)) == 0) continue;
      const int byte = std::endian::native == std::endian::little ? pixel / 2 : 3 - pixel / 2;
      const int shift = 8 * byte + (pixel % 2 == 0 ? 4 : 0);
      table[static_cast<std::size_t>(b)] |= std::uint32_t{1} << shift;
    }
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kPackBits = PackBits();

#if defined(__x86_64__) || defined(__i386__)
// A row of the planes packed sixteen columns at a time: in plane p, each two pixels' bits
// (the left one's the higher) are looked up as their bit p in the byte of their two nibbles,
// the planes' lookups combined, and the four bytes of each column put in memory order.
__attribute__((target("ssse3"))) void PackVectors(const std::uint8_t* const (&planes)[4],
                                                  std::uint8_t* out) {
  const __m128i three = _mm_set1_epi8(3);
  __m128i pairs[platform::kPlaneCount];
  for (int p = 0; p < platform::kPlaneCount; ++p) {
    pairs[p] = _mm_setr_epi8(0, static_cast<char>(0x01 << p), static_cast<char>(0x10 << p),
                             static_cast<char>(0x11 << p), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  for (int column = 0; column < platform::kBytesPerRow; column += 16, out += 64) {
    __m128i bytes[platform::kPlaneCount];
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      bytes[p] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planes[p] + column));
    }
    __m128i w[4];  // byte j of each column: pixels 2j and 2j + 1
    for (int j = 0; j < 4; ++j) {
      const int shift = 6 - 2 * j;
      __m128i v = _mm_setzero_si128();
      for (int p = 0; p < platform::kPlaneCount; ++p) {
        // A 16-bit shift; the mask keeps the two bits that came from the byte itself.
        const __m128i pair = _mm_and_si128(_mm_srli_epi16(bytes[p], shift), three);
        v = _mm_or_si128(v, _mm_shuffle_epi8(pairs[p], pair));
      }
      w[j] = v;
    }
    const __m128i low01 = _mm_unpacklo_epi8(w[0], w[1]), low23 = _mm_unpacklo_epi8(w[2], w[3]);
    const __m128i high01 = _mm_unpackhi_epi8(w[0], w[1]), high23 = _mm_unpackhi_epi8(w[2], w[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(low01, low23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(low01, low23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm_unpacklo_epi16(high01, high23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 48), _mm_unpackhi_epi16(high01, high23));
  }
}
#endif

// Where the rows come from: the planes, or an image of indexes. A row is packed two pixels a
// byte, the left one in the high half.
struct RowSource {
  const PlaneViews* planes = nullptr;
  const IndexedImage* image = nullptr;

  // Whether row y (> 0) of the planes is row y - 1's, so that its packing is the same.
  bool SameAsRowAbove(int y) const {
    if (planes == nullptr) return false;
    const std::size_t at = static_cast<std::size_t>(y) * platform::kBytesPerRow;
    for (const platform::VgaAdapter::Plane* plane : *planes) {
      if (std::memcmp(plane->data() + at, plane->data() + at - platform::kBytesPerRow,
                      platform::kBytesPerRow) != 0) {
        return false;
      }
    }
    return true;
  }

  void Pack(int y, std::uint8_t* out) const {
    if (planes != nullptr) {
      const std::size_t at = static_cast<std::size_t>(y) * platform::kBytesPerRow;
      const std::uint8_t* const p0 = (*planes)[0]->data() + at;
      const std::uint8_t* const p1 = (*planes)[1]->data() + at;
      const std::uint8_t* const p2 = (*planes)[2]->data() + at;
      const std::uint8_t* const p3 = (*planes)[3]->data() + at;
#if defined(__x86_64__) || defined(__i386__)
      if (__builtin_cpu_supports("ssse3")) {
        const std::uint8_t* const rows[platform::kPlaneCount] = {p0, p1, p2, p3};
        PackVectors(rows, out);
        return;
      }
#endif
      for (int column = 0; column < platform::kBytesPerRow; ++column, out += 4) {
        const std::uint32_t four = kPackBits[p0[column]] | kPackBits[p1[column]] << 1 |
                                   kPackBits[p2[column]] << 2 | kPackBits[p3[column]] << 3;
        std::memcpy(out, &four, sizeof four);
      }
      return;
    }
    const std::uint8_t* in = image->pixels.data() + static_cast<std::size_t>(y) * image->width;
    int x = 0;
    for (; x + 1 < image->width; x += 2) {
      *out++ = static_cast<std::uint8_t>((in[x] & 0x0F) << 4 | (in[x + 1] & 0x0F));
    }
    if (x < image->width) *out = static_cast<std::uint8_t>((in[x] & 0x0F) << 4);
  }
};

// The zlib stream's checksum of `size` bytes. Sums of 16 bytes at a time in vector
// registers where the processor has SSSE3 (most of a shot's time went to a byte at a time),
// in blocks short enough that no sum overflows before it is reduced.
constexpr std::uint32_t kAdlerBase = 65521;
constexpr std::size_t kAdlerBlock = 5552;  // the most bytes whose sums fit 32 bits

std::uint32_t AdlerBytes(const std::uint8_t* in, std::size_t size, std::uint32_t a,
                         std::uint32_t b) {
  while (size > 0) {
    const std::size_t block = std::min(size, kAdlerBlock);
    for (std::size_t i = 0; i < block; ++i) {
      a += in[i];
      b += a;
    }
    a %= kAdlerBase;
    b %= kAdlerBase;
    in += block;
    size -= block;
  }
  return b << 16 | a;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("ssse3"))) std::uint32_t AdlerVectors(const std::uint8_t* in,
                                                            std::size_t size) {
  std::uint32_t a = 1, b = 0;
  // Weights 16..1 of a chunk's bytes in the second sum.
  const __m128i weights = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m128i ones = _mm_set1_epi16(1);
  const __m128i zero = _mm_setzero_si128();
  auto sum = [](__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0xB1));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
  };
  while (size >= 16) {
    const std::size_t block = std::min(size, kAdlerBlock) / 16 * 16;
    __m128i firsts = zero;   // the bytes' sum
    __m128i before = zero;   // the bytes' sum before each chunk, summed over the chunks
    __m128i seconds = zero;  // each chunk's bytes by their weights
    for (std::size_t i = 0; i < block; i += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      before = _mm_add_epi32(before, firsts);
      firsts = _mm_add_epi32(firsts, _mm_sad_epu8(x, zero));
      seconds = _mm_add_epi32(seconds, _mm_madd_epi16(_mm_maddubs_epi16(x, weights), ones));
    }
    const std::uint64_t second = std::uint64_t{b} + std::uint64_t{a} * block +
                                 16 * std::uint64_t{sum(before)} + sum(seconds);
    a = static_cast<std::uint32_t>((a + std::uint64_t{sum(firsts)}) % kAdlerBase);
    b = static_cast<std::uint32_t>(second % kAdlerBase);
    in += block;
    size -= block;
  }
  return AdlerBytes(in, size, a, b);
}
#endif

std::uint32_t Adler32(const std::uint8_t* in, std::size_t size) {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("ssse3")) return AdlerVectors(in, size);
#endif
  return AdlerBytes(in, size, 1, 0);
}

// A zlib stream of one deflate block with the fixed codes, made for screens: a row equal to
// the row above is one match of a row's length (where the window reaches that far back),
// and within a row each run of one byte is that byte and a match of the byte before it; the
// rest are literals. It takes a few operations a byte where a general compressor searches
// for matches.
class ScreenDeflater {
 public:
  ScreenDeflater() {
    for (int v = 0; v < 288; ++v) {
      // The fixed codes: 0..143 in 8 bits from 0x30, 144..255 in 9 from 0x190, 256..279 in
      // 7 from 0, 280..287 in 8 from 0xC0.
      const int bits = v < 144 ? 8 : v < 256 ? 9 : v < 280 ? 7 : 8;
      const int code = v < 144   ? 0x30 + v
                       : v < 256 ? 0x190 + v - 144
                       : v < 280 ? v - 256
                                 : 0xC0 + v - 280;
      literal_[static_cast<std::size_t>(v)] = {Reversed(code, bits), bits};
    }
    static constexpr int kBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int code = 0; code < 29; ++code) {
      const int last = code == 28 ? 258 : kBase[code] + (1 << kExtra[code]) - 1;
      for (int length = kBase[code]; length <= last && length <= 258; ++length) {
        const Code symbol = literal_[static_cast<std::size_t>(257 + code)];
        // The symbol's code, then its extra bits: one field of the stream.
        length_[static_cast<std::size_t>(length)] = {
            symbol.bits | static_cast<std::uint32_t>(length - kBase[code]) << symbol.length,
            symbol.length + kExtra[code]};
      }
    }
  }

  // `in` (`rows` rows of `rowBytes`) into `out`, which holds at least Bound(rows * rowBytes)
  // bytes; the size. repeated[r] says whether row r equals row r - 1.
  std::size_t Deflate(const std::uint8_t* in, std::size_t rows, std::size_t rowBytes,
                      const std::uint8_t* repeated, std::uint8_t* out) {
    // The stream's bits, kept in a local so that they stay in registers while its bytes
    // are stored.
    Bits w{out, 0, 0};
    *w.out++ = 0x78;        // deflate, 32 KB window
    *w.out++ = 0x01;        // no dictionary, fastest
    Put(w, 1 | 1 << 1, 3);  // the last block, fixed codes
    // A row's distance back is that of the row above: code 0..29 with its extra bits. A row
    // longer than the window cannot be matched with the row above.
    const bool rowsFit = rowBytes <= kWindow;
    const Code rowDistance = rowsFit ? Distance(static_cast<int>(rowBytes)) : Code{};
    const Code byteDistance = Distance(1);
    // The checksum's two sums, a row at a time: a repeated row adds the sums of the row above.
    std::uint64_t a = 1, b = 0, rowA = 0, rowB = 0;
    for (std::size_t r = 0; r < rows; ++r) {
      const std::uint8_t* const row = in + r * rowBytes;
      const bool same = rowsFit && r > 0 && repeated[r] != 0;
      if (!same) RowSums(row, rowBytes, rowA, rowB);
      b = (b + rowBytes % kAdlerBase * a + rowB) % kAdlerBase;
      a = (a + rowA) % kAdlerBase;
      if (same) {
        Match(w, static_cast<int>(rowBytes), rowDistance);
        continue;
      }
      for (std::size_t i = 0; i < rowBytes;) {
        const std::uint8_t byte = row[i];
        if (i + 1 == rowBytes || row[i + 1] != byte) {  // no run: the most common case
          Literal(w, byte);
          ++i;
          continue;
        }
        const std::size_t run = RunLength(row, i, rowBytes);
        Literal(w, byte);
        std::size_t rest = run - 1;
        if (rest >= 3) {
          Match(w, static_cast<int>(rest), byteDistance);
        } else {
          for (; rest > 0; --rest) Literal(w, byte);
        }
        i += run;
      }
    }
    Put(w, literal_[256].bits, literal_[256].length);    // end of the block
    if (w.filled % 8 != 0) Put(w, 0, 8 - w.filled % 8);  // to a whole byte, and no further
    Flush(w);
    const auto adler = static_cast<std::uint32_t>(b << 16 | a);
    for (int shift = 24; shift >= 0; shift -= 8)
      *w.out++ = static_cast<std::uint8_t>(adler >> shift);
    return static_cast<std::size_t>(w.out - out);
  }

  // Literals take at most 9 bits a byte.
  static std::size_t Bound(std::size_t size) { return size + size / 8 + 64; }

 private:
  static constexpr std::size_t kWindow = 32768;  // the farthest a match reaches back

  struct Code {
    std::uint32_t bits = 0;  // in the order they go into the stream
    int length = 0;
  };

  static std::uint32_t Reversed(int code, int bits) {
    std::uint32_t r = 0;
    for (int b = 0; b < bits; ++b)
      r |= static_cast<std::uint32_t>((code >> b) & 1) << (bits - 1 - b);
    return r;
  }
  static Code Distance(int distance) {
    static constexpr int kBase[30] = {
        1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    int code = 29;
    while (kBase[code] > distance) --code;
    const int extra = code < 4 ? 0 : code / 2 - 1;
    return {Reversed(code, 5) | static_cast<std::uint32_t>(distance - kBase[code]) << 5, 5 + extra};
  }

  // How many bytes from row[i] on, up to row[n - 1], are row[i]'s: sixteen or eight at a time,
  // the first that differs found in the word that holds it.
  static std::size_t RunLength(const std::uint8_t* row, std::size_t i, std::size_t n) {
    const std::uint8_t byte = row[i];
    std::size_t at = i + 1;
#if defined(__SSE2__)
    const __m128i sixteen = _mm_set1_epi8(static_cast<char>(byte));
    for (; at + 16 <= n; at += 16) {
      const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
      const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(word, sixteen)));
      if (same != 0xFFFF) return at + static_cast<std::size_t>(std::countr_one(same)) - i;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
      const std::uint64_t eight = 0x0101010101010101ull * byte;
      for (; at + 8 <= n; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, row + at, sizeof word);
        if (word != eight)
          return at + static_cast<std::size_t>(std::countr_zero(word ^ eight)) / 8 - i;
      }
    }
    while (at < n && row[at] == byte) ++at;
    return at - i;
  }

  // Row sums of the checksum: the bytes' sum, and the sum of each byte by its weight n..1,
  // both reduced; from the checksum of the row alone, which starts its first sum at 1.
  static void RowSums(const std::uint8_t* row, std::size_t n, std::uint64_t& a, std::uint64_t& b) {
    const std::uint32_t adler = Adler32(row, n);
    a = ((adler & 0xFFFF) + kAdlerBase - 1) % kAdlerBase;
    b = ((adler >> 16) + kAdlerBase - n % kAdlerBase) % kAdlerBase;
  }

  // The bytes written so far and the bits not yet written, the first in the lowest bits.
  struct Bits {
    std::uint8_t* out;
    std::uint64_t acc;
    int filled;
  };

  static void Put(Bits& w, std::uint32_t bits, int length) {
    w.acc |= static_cast<std::uint64_t>(bits) << w.filled;
    w.filled += length;
    if (w.filled >= 32) {
      // Four whole bytes at once.
      if constexpr (std::endian::native == std::endian::little) {
        const auto four = static_cast<std::uint32_t>(w.acc);
        std::memcpy(w.out, &four, 4);
        w.out += 4;
        w.acc >>= 32;
        w.filled -= 32;
      } else {
        Flush(w);
      }
    }
  }
  static void Flush(Bits& w) {
    while (w.filled >= 8) {
      *w.out++ = static_cast<std::uint8_t>(w.acc);
      w.acc >>= 8;
      w.filled -= 8;
    }
  }
  void Literal(Bits& w, std::uint8_t byte) const {
    Put(w, literal_[byte].bits, literal_[byte].length);
  }
  // `length` bytes from `distance` back, as matches of 3..258 bytes.
  void Match(Bits& w, int length, const Code& distance) const {
    while (length > 0) {
      int part = std::min(length, 258);
      if (length - part > 0 && length - part < 3) part = length - 3;  // leave a whole match
      const Code& l = length_[static_cast<std::size_t>(part)];
      Put(w, l.bits, l.length);
      Put(w, distance.bits, distance.length);
      length -= part;
    }
  }

  std::array<Code, 288> literal_{};
  std::array<Code, 259> length_{};
};

// The deflater and the rows of the shots of one thread, kept from one shot to the next: a
// shot then allocates nothing but its file's bytes.
struct Scratch {
  ScreenDeflater deflater;
  std::vector<std::uint8_t> rows;      // each row's filter byte (none) and its packed pixels
  std::vector<std::uint8_t> repeated;  // whether each row is the row above's
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

// Appends a chunk of `size` data bytes, which `fill` writes (it returns how many it wrote,
// at most `size`), with its length and checksum.
template <class Fill>
void AppendChunk(std::vector<std::uint8_t>& bytes, const char (&type)[5], std::size_t size,
                 Fill fill) {
  const std::size_t start = bytes.size();
  bytes.resize(start + 12 + size);
  std::uint8_t* const chunk = bytes.data() + start;
  std::memcpy(chunk + 4, type, 4);
  const std::size_t length = fill(chunk + 8);
  PutBigEndian(chunk, static_cast<std::uint32_t>(length));
  const auto crc = static_cast<std::uint32_t>(crc32(0, chunk + 4, static_cast<uInt>(4 + length)));
  PutBigEndian(chunk + 8 + length, crc);
  bytes.resize(start + 12 + length);
}

// A palette image of 4 bits a pixel with the VGA palette, its rows unfiltered and
// compressed in one call over all of them.
bool Encode(int width, int height, const RowSource& source, std::vector<std::uint8_t>& bytes,
            std::string& error) {
  Scratch& scratch = ThreadScratch();
  const std::size_t rowBytes = 1 + (static_cast<std::size_t>(width) + 1) / 2;
  const std::size_t rawBytes = rowBytes * static_cast<std::size_t>(height);
  try {
    scratch.rows.resize(rawBytes);
    scratch.repeated.assign(static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
      std::uint8_t* const row = scratch.rows.data() + rowBytes * static_cast<std::size_t>(y);
      row[0] = 0;  // filter type none
      if (y > 0 && source.SameAsRowAbove(y)) {
        std::memcpy(row + 1, row + 1 - rowBytes, rowBytes - 1);
        scratch.repeated[static_cast<std::size_t>(y)] = 1;
      } else {
        source.Pack(y, row + 1);
        // Packed rows of an image are compared once packed.
        scratch.repeated[static_cast<std::size_t>(y)] =
            y > 0 && source.planes == nullptr &&
            std::memcmp(row + 1, row + 1 - rowBytes, rowBytes - 1) == 0;
      }
    }
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bytes.assign(kSignature, kSignature + sizeof kSignature);
    AppendChunk(bytes, "IHDR", 13, [&](std::uint8_t* at) {
      PutBigEndian(at, static_cast<std::uint32_t>(width));
      PutBigEndian(at + 4, static_cast<std::uint32_t>(height));
      const std::uint8_t rest[5] = {4, 3, 0, 0, 0};  // depth, palette, deflate, filters, plain
      std::memcpy(at + 8, rest, sizeof rest);
      return std::size_t{13};
    });
    AppendChunk(bytes, "sRGB", 1, [](std::uint8_t* at) {
      *at = 0;  // perceptual; before the palette, as the format asks
      return std::size_t{1};
    });
    AppendChunk(bytes, "PLTE", 3 * kPaletteSize, [](std::uint8_t* at) {
      for (const Rgb& c : kVgaPalette) *at++ = c.r, *at++ = c.g, *at++ = c.b;
      return std::size_t{3 * kPaletteSize};
    });
    AppendChunk(bytes, "IDAT", ScreenDeflater::Bound(rawBytes), [&](std::uint8_t* at) {
      return scratch.deflater.Deflate(scratch.rows.data(), static_cast<std::size_t>(height),
                                      rowBytes, scratch.repeated.data(), at);
    });
    AppendChunk(bytes, "IEND", 0, [](std::uint8_t*) { return std::size_t{0}; });
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
  return true;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
               std::string& error) {
  AtomicFile file;
  if (!file.Open(path, error)) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.Stdio()) != bytes.size()) {
    error = std::strerror(errno);
    return false;  // the file is discarded: an earlier one stays as it was
  }
  return file.Commit(error);
}

}  // namespace

bool EncodePng(const IndexedImage& image, std::vector<std::uint8_t>& bytes, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
    error = "the image has no pixels or not as many as its size";
    return false;
  }
  return Encode(image.width, image.height, RowSource{nullptr, &image}, bytes, error);
}

bool EncodePng(const PlaneViews& planes, std::vector<std::uint8_t>& bytes, std::string& error) {
  return Encode(platform::kScreenWidth, platform::kScreenHeight, RowSource{&planes, nullptr}, bytes,
                error);
}

bool WritePng(const std::filesystem::path& path, const IndexedImage& image, std::string& error) {
  std::vector<std::uint8_t> bytes;
  return EncodePng(image, bytes, error) && WriteFile(path, bytes, error);
}

bool WritePng(const std::filesystem::path& path, const PlaneViews& planes, std::string& error) {
  std::vector<std::uint8_t> bytes;
  return EncodePng(planes, bytes, error) && WriteFile(path, bytes, error);
}

bool ReadPng(const std::filesystem::path& path, IndexedImage& image, std::vector<Rgb>& palette,
             std::string& error) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = png.message;
    return false;
  }
  if ((png.format & PNG_FORMAT_FLAG_COLORMAP) == 0) {
    error = "not a palette image";
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(png));
  std::vector<png_byte> colormap(PNG_IMAGE_COLORMAP_SIZE(png));
  if (png_image_finish_read(&png, nullptr, pixels.data(), 0, colormap.data()) == 0) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.assign(pixels.begin(), pixels.end());
  palette.clear();
  for (png_uint_32 i = 0; i < png.colormap_entries; ++i) {
    palette.push_back({colormap[3 * i], colormap[3 * i + 1], colormap[3 * i + 2]});
  }
  return true;
}

}  // namespace tesseral::hosts

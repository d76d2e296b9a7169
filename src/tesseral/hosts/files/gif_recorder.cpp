#include "tesseral/hosts/files/gif_recorder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "tesseral/hosts/common/screen_image.h"
#include "tesseral/hosts/common/vga_palette.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif


namespace tesseral::hosts {

namespace {

constexpr int kMaxDelay = 65535;  // the GIF's delay field is 16 bits of centiseconds

// giflib's output goes through a stdio file, which gets the usual permissions.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* file = static_cast<std::FILE*>(gif->UserData);
  errno = 0;  // what a failed write sets is its reason (Fail)
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(length), file));
}

// Frames to centiseconds, rounded half up.
std::uint64_t Centiseconds(std::uint64_t frames) {
  return (frames * 200 + GifRecorder::kFramesPerSecond) / (2 * GifRecorder::kFramesPerSecond);
}

// Whether row `row` of the adapter's planes differs from that of `planes`, and if so the
// first and last pixel that do.
bool RowChange(const platform::VgaAdapter& vga,
               const std::vector<platform::VgaAdapter::Plane>& planes, int row, int& first,
               int& last) {
  const std::size_t at = static_cast<std::size_t>(row) * platform::kBytesPerRow;
  const std::uint8_t* now[platform::kPlaneCount];
  const std::uint8_t* before[platform::kPlaneCount];
  for (int p = 0; p < platform::kPlaneCount; ++p) {
    now[p] = vga.PlaneData(p).data() + at;
    before[p] = planes[static_cast<std::size_t>(p)].data() + at;
  }
  // The bits that differ in any plane, byte by byte, and the first and last byte that does.
  std::uint8_t differ[platform::kBytesPerRow];
  int lo = 0;
  int hi = platform::kBytesPerRow - 1;
#ifdef __SSE2__
  static_assert(platform::kBytesPerRow == 80, "a row is five vectors");
  std::uint64_t low = 0;  // bit i: byte i differs, for the first 64 bytes
  unsigned high = 0;      // and the last 16
  for (int v = 0; v < 5; ++v) {
    __m128i d = _mm_setzero_si128();
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now[p] + 16 * v));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(before[p] + 16 * v));
      d = _mm_or_si128(d, _mm_xor_si128(x, y));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(differ + 16 * v), d);
    const auto bytes =
        ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128()))) & 0xFFFFu;
    if (v < 4) {
      low |= std::uint64_t{bytes} << (16 * v);
    } else {
      high = bytes;
    }
  }
  if (low == 0 && high == 0) return false;
  lo = low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(high);
  hi = high != 0 ? 95 - std::countl_zero(high) : 63 - std::countl_zero(low);
#else
  std::uint8_t any = 0;
  for (int i = 0; i < platform::kBytesPerRow; ++i) {
    std::uint8_t d = 0;
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      d = static_cast<std::uint8_t>(d | (now[p][i] ^ before[p][i]));
    }
    differ[i] = d;
    any = static_cast<std::uint8_t>(any | d);
  }
  if (any == 0) return false;
  while (differ[lo] == 0) ++lo;
  while (differ[hi] == 0) --hi;
#endif
  // A byte's first pixel is its top bit.
  first = lo * 8 + std::countl_zero(differ[lo]);
  last = hi * 8 + 7 - std::countr_zero(differ[hi]);
  return true;
}

}  // namespace

// The LZW coding of an image's indexes (each below 16), as a GIF holds them: variable-width
// codes from 5 bits up to 12, a clear code first and again whenever the table is full,
// packed from the low bit up into sub-blocks of at most 255 bytes. The rows are read from
// the plane bytes as they are: screens are mostly runs of one index, found 64 pixels at a
// time where any plane's bit changes. A run goes on by jumps to the codes of longer runs of
// its index, the codes the table's entries would reach one pixel at a time; elsewhere the
// table finds a string's extension by direct index (code, next index), one load a pixel.
class LzwCoder {
 public:
  static constexpr int kCodeSize = 4;  // bits of an index: the sixteen colours
  using PlaneRow = std::array<const std::uint8_t*, platform::kPlaneCount>;

  // Starts an image of `pixels` pixels, given a row at a time.
  void Begin(std::size_t pixels) {
    // At most one code of 12 bits a pixel, and a clear code each table.
    const std::size_t most = (pixels + pixels / 2048 + 4) * 12 / 8 + 16;
    if (bytes_.size() < most) bytes_.resize(most);
    codes_ = {};
    codes_.out = bytes_.data();
    Reset();
    codes_.Put(kClear);
    prefix_ = -1;
  }

  // The pixels `first` to `last` of one row of four bit planes, 80 bytes each: plane p gives
  // bit p of a pixel's index, and a byte's top bit is its first pixel.
  void Row(const PlaneRow& planes, int first, int last) {
    // Each plane's row as words, the first pixel of a word in its top bit; and where the
    // pixels' runs end: bit 63 - i of ends[w] is set when pixel 64 w + i is the last of its
    // run. Nothing after `last` counts.
    std::uint64_t words[platform::kPlaneCount][kWords + 1];
    std::uint64_t ends[kWords];
    const int firstWord = first / 64;
    const int lastWord = last / 64;
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      for (int w = firstWord; w <= lastWord; ++w) words[p][w] = WordAt(planes[p] + 8 * w);
      words[p][lastWord + 1] = 0;  // a pixel after the row's last is no matter: that one ends
    }
    for (int w = firstWord; w <= lastWord; ++w) {
      std::uint64_t end = 0;
      for (int p = 0; p < platform::kPlaneCount; ++p) {
        end |= words[p][w] ^ (words[p][w] << 1 | words[p][w + 1] >> 63);
      }
      ends[w] = end;
    }
    const int tail = 63 - last % 64;
    ends[lastWord] = (ends[lastWord] >> tail | 1) << tail;

    // The string being matched: its code, and whether it is a run of one index (which one,
    // how long; -1 when it is not).
    int prefix = prefix_;
    int runPixel = runPixel_;
    int runLength = runLength_;
    // The codes' state, a local copy here: each code made and each byte written would
    // otherwise be read back from the object.
    CodeStream codes = codes_;
    const auto added = [&] {
      if (codes.Added()) Reset();
    };
    for (int x = first; x <= last;) {
      // The run from x: its index and its length.
      int w = x / 64;
      const int shift = 63 - x % 64;
      const int pixel = static_cast<int>((words[0][w] >> shift & 1) | (words[1][w] >> shift & 1) << 1 |
                                         (words[2][w] >> shift & 1) << 2 |
                                         (words[3][w] >> shift & 1) << 3);
      int length = 0;
      if (const std::uint64_t rest = ends[w] << (x % 64); rest != 0) {
        length = std::countl_zero(rest) + 1;
      } else {
        length = 64 - x % 64;
        while (ends[++w] == 0) length += 64;
        length += std::countl_zero(ends[w]) + 1;
      }
      x += length;
      if (prefix < 0) {  // the image's first pixel
        prefix = runPixel = pixel;
        runLength = 1;
        --length;
      } else if (pixel != runPixel) {
        // Along the table while the string goes on (into a long run only a few pixels: the
        // strings found further are seldom met again, and each step waits for the last), then
        // its code, and the run starts anew.
        const int most = length < kLongRun ? length : kStepsIntoLongRun;
        int walked = 0;
        for (; walked < most; ++walked) {
          const int entry = table_[prefix * kAlphabet + pixel];
          if (entry == 0) break;
          prefix = entry;
        }
        length -= walked;
        if (length == 0) {
          runPixel = -1;
          continue;
        }
        codes.Put(prefix);
        // The reader's new entry is this string and the pixel; one the walk stopped short of
        // is in the table already, and stays there with what follows it.
        const int at = prefix * kAlphabet + pixel;
        if (table_[at] == 0) {
          table_[at] = static_cast<std::uint16_t>(codes.next);
          set_[setCount_++] = static_cast<std::uint16_t>(at);
        }
        added();
        prefix = runPixel = pixel;
        runLength = 1;
        --length;
      }
      // The run goes on by `length` pixels: the longest run with a code, then a code for one
      // pixel more, and the run goes on from that pixel.
      int total = runLength + length;
      for (int known = runLengths_[pixel]; total > known; known = runLengths_[pixel]) {
        codes.Put(runs_[pixel][known]);
        runs_[pixel][known + 1] = static_cast<std::uint16_t>(codes.next);
        runLengths_[pixel] = known + 1;
        added();
        total -= known;
      }
      runLength = total;
      prefix = runs_[pixel][total];
    }
    prefix_ = prefix;
    runPixel_ = runPixel;
    runLength_ = runLength;
    codes_ = codes;
  }

  // Ends the image: its codes into `blocks`, each sub-block its length byte and its bytes,
  // without the terminator.
  void End(std::vector<std::uint8_t>& blocks) {
    if (prefix_ >= 0) {
      codes_.Put(prefix_);
      // After the last code the reader adds its entry without one written after it.
      if (codes_.next == (1 << codes_.bits) && codes_.bits < 12) ++codes_.bits;
    }
    codes_.Put(kClear + 1);  // end of the image
    while (codes_.filled > 0) {
      *codes_.out++ = static_cast<std::uint8_t>(codes_.acc);
      codes_.acc >>= 8;
      codes_.filled = codes_.filled > 8 ? codes_.filled - 8 : 0;
    }
    const auto bytes = static_cast<std::size_t>(codes_.out - bytes_.data());
    blocks.resize(bytes + (bytes + 254) / 255);
    std::uint8_t* block = blocks.data();
    for (std::size_t at = 0; at < bytes; at += 255) {
      const std::size_t length = std::min<std::size_t>(255, bytes - at);
      *block++ = static_cast<std::uint8_t>(length);
      std::memcpy(block, bytes_.data() + at, length);
      block += length;
    }
  }

 private:
  static constexpr int kAlphabet = 1 << kCodeSize;
  static constexpr int kClear = kAlphabet;
  static constexpr int kMaxCodes = 4096;
  static constexpr int kLongRun = 8;
  static constexpr int kStepsIntoLongRun = 2;
  static constexpr int kWords = platform::kBytesPerRow / 8;

  // Eight bytes as a word, the first byte on top.
  static std::uint64_t WordAt(const std::uint8_t* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
  }

  // The codes as they are written: the bits not yet whole bytes, where the next byte goes,
  // the next entry's code and the codes' width.
  struct CodeStream {
    std::uint8_t* out = nullptr;
    std::uint64_t acc = 0;
    int filled = 0;
    int next = kClear + 2;
    int bits = kCodeSize + 1;  // room for the clear and end codes

    void Put(int code) {
      acc |= static_cast<std::uint64_t>(code) << filled;
      filled += bits;
      PutBytes(out, acc);
      const int whole = filled / 8;
      out += whole;
      acc >>= 8 * whole;
      filled -= 8 * whole;
    }
    // An entry was added to the table: the width grows. True when the table is full: a
    // clear code is written and the codes start again; the caller empties the table.
    bool Added() {
      ++next;
      // The reader makes each entry a code later, and widens its codes when its table
      // reaches the width's limit: one code after the writer.
      if (next > (1 << bits) && bits < 12) ++bits;
      if (next != kMaxCodes) return false;
      Put(kClear);
      next = kClear + 2;
      bits = kCodeSize + 1;
      return true;
    }
  };

  // Empties the table (the entries set since it was last emptied) and starts the runs anew.
  void Reset() {
    for (int i = 0; i < setCount_; ++i) table_[set_[i]] = 0;
    setCount_ = 0;
    for (int pixel = 0; pixel < kAlphabet; ++pixel) {
      runLengths_[pixel] = 1;
      runs_[pixel][1] = static_cast<std::uint16_t>(pixel);
    }
  }
  // The bits of `acc` as eight bytes at `out`, the low ones first: of them, as many whole
  // bytes are kept as the codes have filled (at most two, as codes have 12 bits).
  // On a little-endian machine that is the word as it is, one store: built byte by byte on
  // the stack, the word read back from there waited for all eight stores every code.
  static void PutBytes(std::uint8_t* out, std::uint64_t acc) {
    if constexpr (std::endian::native != std::endian::little) acc = __builtin_bswap64(acc);
    std::memcpy(out, &acc, sizeof acc);
  }

  // (code, index) to the code of that string, or 0; the entries set since the last clear.
  alignas(64) std::uint16_t table_[kMaxCodes * kAlphabet] = {};
  std::uint16_t set_[kMaxCodes] = {};
  int setCount_ = 0;
  // (index, n) to the code of n pixels of that index, for n up to the index's run length:
  // a run's code is made only when the run one shorter is written, so all of them exist.
  std::uint16_t runs_[kAlphabet][kMaxCodes + 1];
  int runLengths_[kAlphabet];
  std::vector<std::uint8_t> bytes_;
  CodeStream codes_;
  int prefix_ = -1;
  int runPixel_ = -1;
  int runLength_ = 0;
};

GifWriter::GifWriter() : lzw_(std::make_unique<LzwCoder>()) {}

GifWriter::~GifWriter() {
  if (gif_ != nullptr) {
    int ignored = 0;
    EGifCloseFile(gif_, &ignored);
  }
}

bool GifWriter::Open(const std::filesystem::path& path, std::string& error) {
  if (!file_.Open(path, error)) return false;
  int code = 0;
  gif_ = EGifOpen(file_.Stdio(), WriteToFile, &code);
  if (gif_ == nullptr) {
    error = GifErrorString(code);
    return false;
  }
  EGifSetGifVersion(gif_, true);

  static_assert(kPaletteSize == 1 << LzwCoder::kCodeSize, "the codes are of palette indexes");
  std::array<GifColorType, kPaletteSize> colours{};
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb& c = kVgaPalette[static_cast<std::size_t>(i)];
    colours[static_cast<std::size_t>(i)] = {c.r, c.g, c.b};
  }
  ColorMapObject* map = GifMakeMapObject(kPaletteSize, colours.data());
  if (EGifPutScreenDesc(gif_, platform::kScreenWidth, platform::kScreenHeight, 8, 0, map) ==
      GIF_ERROR) {
    Fail(gif_->Error);
  }
  GifFreeMapObject(map);

  // Loop for ever.
  static constexpr GifByteType kLoopName[] = "NETSCAPE2.0";
  static constexpr GifByteType kLoopForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, kLoopName) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 3, kLoopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    Fail(gif_->Error);
  }
  if (!error_.empty()) {
    error = error_;
    return false;
  }
  return true;
}

void GifWriter::WriteImage(const Planes& planes, const Area& area, int delay) {
  if (gif_ == nullptr || !error_.empty()) return;
  const int width = area.right - area.left + 1;
  const int height = area.bottom - area.top + 1;
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
      EGifPutImageDesc(gif_, area.left, area.top, width, height, false, nullptr) == GIF_ERROR) {
    Fail(gif_->Error);
    return;
  }
  // The image's codes, coded here from the plane bytes, a row at a time, and handed to
  // giflib as they are, with the palette's code size, as giflib has written it after the
  // descriptor.
  lzw_->Begin(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = area.top; y <= area.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * platform::kBytesPerRow;
    lzw_->Row({planes[0] + at, planes[1] + at, planes[2] + at, planes[3] + at}, area.left,
              area.right);
  }
  lzw_->End(blocks_);
  bool first = true;
  for (std::size_t at = 0; at < blocks_.size(); at += std::size_t{blocks_[at]} + 1) {
    const int written = first ? EGifPutCode(gif_, LzwCoder::kCodeSize, &blocks_[at])
                              : EGifPutCodeNext(gif_, &blocks_[at]);
    first = false;
    if (written == GIF_ERROR) {
      Fail(gif_->Error);
      return;
    }
  }
  if (EGifPutCodeNext(gif_, nullptr) == GIF_ERROR) Fail(gif_->Error);
}

bool GifWriter::Finish(std::string& error) {
  if (gif_ == nullptr) {
    error = error_.empty() ? "the recording was not opened" : error_;
    return false;
  }
  int code = 0;
  if (EGifCloseFile(gif_, &code) == GIF_ERROR) Fail(code);
  gif_ = nullptr;
  if (!error_.empty()) {
    file_.Discard();
    error = error_;
    return false;
  }
  if (!file_.Commit(error_)) {
    error = error_;
    return false;
  }
  return true;
}

// giflib says only that a write failed; the write's own errno, still set from the failed
// fwrite, says why: a reader gone from a pipe, a full disk, the file size limit.
void GifWriter::Fail(int gifError) {
  const int reason = errno;
  if (!error_.empty()) return;
  const bool writeFailed = gifError == E_GIF_ERR_WRITE_FAILED || gifError == E_GIF_ERR_DISK_IS_FULL;
  if (writeFailed && reason == EPIPE) {
    error_ = "the reader has gone (nothing reads the pipe any more)";
  } else if (writeFailed && reason != 0) {
    error_ = std::strerror(reason);
  } else {
    const char* text = GifErrorString(gifError);
    error_ = text != nullptr ? text : "write error";
  }
}

GifRecorder::GifRecorder() = default;
GifRecorder::~GifRecorder() = default;

bool GifRecorder::Open(const std::filesystem::path& path, std::string& error) {
  if (!writer_.Open(path, error)) return false;
  pending_.resize(platform::kPlaneCount);
  return true;
}

void GifRecorder::AddFrame(const platform::VgaAdapter& vga) {
  ++frames_;
  if (!writer_.IsOpen()) return;
  if (pendingFrames_ == 0) {
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      pending_[static_cast<std::size_t>(p)] = vga.PlaneData(p);
    }
    pendingChange_ = {0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1};
  } else {
    // Only rows written since the pending frame was taken can differ from it, when it was
    // taken from the same adapter; nothing written, the same picture.
    const bool sameSource = &vga == pendingSource_ && vga.WriteCount() >= pendingWrites_;
    if (sameSource && vga.WriteCount() == pendingWrites_) {
      ++pendingFrames_;
      return;
    }
    Area change{platform::kScreenWidth, platform::kScreenHeight, -1, -1};
    int changedRows = 0;
    WrittenRows written{};
    if (sameSource) {
      written = RowsWrittenSince(vga, pendingWrites_);
    } else {
      written.fill(~std::uint64_t{0});
    }
    for (int row = NextWrittenRow(written, 0); row < platform::kScreenHeight;
         row = NextWrittenRow(written, row + 1)) {
      int first = 0, last = 0;
      if (!RowChange(vga, pending_, row, first, last)) continue;
      changed_[static_cast<std::size_t>(changedRows++)] = static_cast<std::uint16_t>(row);
      change.left = std::min(change.left, first);
      change.right = std::max(change.right, last);
      change.top = std::min(change.top, row);
      change.bottom = row;
    }
    pendingSource_ = &vga;
    pendingWrites_ = vga.WriteCount();
    if (changedRows == 0) {
      ++pendingFrames_;
      return;
    }
    // The frame shown until now ends; the new one is what it changed.
    WritePending();
    for (int i = 0; i < changedRows; ++i) {
      const std::size_t at =
          std::size_t{changed_[static_cast<std::size_t>(i)]} * platform::kBytesPerRow;
      for (int p = 0; p < platform::kPlaneCount; ++p) {
        std::memcpy(pending_[static_cast<std::size_t>(p)].data() + at, vga.PlaneData(p).data() + at,
                    platform::kBytesPerRow);
      }
    }
    pendingChange_ = change;
  }
  pendingFrames_ = 1;
  pendingSource_ = &vga;
  pendingWrites_ = vga.WriteCount();
}

void GifRecorder::WritePending() {
  // The first image is the whole screen (its pending change); an image that changes nothing
  // is one pixel, which keeps the time.
  Area area = pendingChange_;
  if (area.right < area.left || area.bottom < area.top) area = {0, 0, 0, 0};

  framesWritten_ += pendingFrames_;
  const auto owed = static_cast<std::int64_t>(Centiseconds(framesWritten_)) -
                    static_cast<std::int64_t>(centisecondsWritten_);
  std::int64_t delay = std::max<std::int64_t>(kMinDelay, owed);
  centisecondsWritten_ += static_cast<std::uint64_t>(delay);

  const int firstDelay = static_cast<int>(std::min<std::int64_t>(delay, kMaxDelay));
  WriteImage(area, firstDelay);
  // A delay beyond the field's range goes on in one-pixel images that change nothing.
  for (delay -= firstDelay; delay > 0; delay -= kMaxDelay) {
    WriteImage({0, 0, 0, 0}, static_cast<int>(std::min<std::int64_t>(delay, kMaxDelay)));
  }
  pendingFrames_ = 0;
}

void GifRecorder::WriteImage(const Area& area, int delay) {
  writer_.WriteImage({pending_[0].data(), pending_[1].data(), pending_[2].data(),
                      pending_[3].data()},
                     area, delay);
}

bool GifRecorder::Finish(std::string& error) {
  if (!writer_.IsOpen()) return writer_.Finish(error);
  if (pendingFrames_ > 0) {
    WritePending();
  } else if (framesWritten_ == 0) {
    // No frame at all: one black image, so that the file is a picture.
    for (auto& plane : pending_) plane.fill(0);
    pendingFrames_ = 1;
    pendingChange_ = {0, 0, platform::kScreenWidth - 1, platform::kScreenHeight - 1};
    WritePending();
  }
  return writer_.Finish(error);
}

}  // namespace tesseral::hosts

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

struct Rect {
  int left = 0;
  int top = 0;
  int right = -1;  // inclusive; right < left when empty
  int bottom = -1;
};

// Row `row` of the planes as 640 colour indexes.
void IndexRow(const std::vector<platform::VgaAdapter::Plane>& planes, int row, std::uint8_t* out) {
  const std::size_t at = static_cast<std::size_t>(row) * platform::kBytesPerRow;
  IndexesOfPlaneBytes(planes[0].data() + at, planes[1].data() + at, planes[2].data() + at,
                      planes[3].data() + at, platform::kBytesPerRow, out);
}

// Whether row `row` of the adapter's planes differs from that of `planes`.
bool RowDiffers(const platform::VgaAdapter& vga,
                const std::vector<platform::VgaAdapter::Plane>& planes, int row) {
  const std::size_t at = static_cast<std::size_t>(row) * platform::kBytesPerRow;
  for (int p = 0; p < platform::kPlaneCount; ++p) {
    if (std::memcmp(vga.PlaneData(p).data() + at, planes[static_cast<std::size_t>(p)].data() + at,
                    platform::kBytesPerRow) != 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The LZW coding of an image's indexes, as a GIF holds them: variable-width codes from
// `minimumBits` + 1 bits up to 12, a clear code first and again whenever the table is full,
// packed from the low bit up into sub-blocks of at most 255 bytes. The table finds a
// string's extension by direct index (code, next index), which is one load a pixel.
class LzwCoder {
 public:
  // Codes `height` rows of `width` indexes (each below 2^minimumBits), `stride` apart, into
  // `blocks`: each sub-block its length byte and its bytes, without the terminator.
  void Code(const std::uint8_t* pixels, int width, int height, std::ptrdiff_t stride,
            int minimumBits, std::vector<std::uint8_t>& blocks) {
    blocks_ = &blocks;
    blocks.clear();
    open_ = 0;
    acc_ = 0;
    filled_ = 0;
    minimumBits_ = minimumBits;
    alphabet_ = 1 << minimumBits;
    clear_ = alphabet_;
    // The tables are made once; Reset clears what the last image left in them.
    const std::size_t entries =
        static_cast<std::size_t>(kMaxCodes) * static_cast<std::size_t>(alphabet_);
    if (table_.size() != entries) {
      table_.assign(entries, 0);
      runs_.assign(static_cast<std::size_t>(kMaxCodes + 1) * static_cast<std::size_t>(alphabet_),
                   0);
      runLengths_.assign(static_cast<std::size_t>(alphabet_), 1);
      next_ = 0;
    }
    Reset();
    Put(clear_);
    // The string being matched: its code, and whether it is a run of one index (which one,
    // how long). Screens are mostly runs: a run goes on by a jump to the code of the longer
    // run, the same code the table's entries would reach one pixel at a time.
    int prefix = -1;
    int runPixel = -1;
    int runLength = 0;
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = pixels + y * stride;
      for (int x = 0; x < width;) {
        const int pixel = row[x];
        if (prefix < 0) {
          prefix = pixel, runPixel = pixel, runLength = 1;
          ++x;
          continue;
        }
        if (pixel == runPixel) {
          const int known = runLengths_[static_cast<std::size_t>(pixel)];
          // Pixels of the run from x, counted only as far as the codes could take it.
          const int same = RunFrom(row + x, std::min(width - x, known - runLength + 1), pixel);
          if (runLength + same <= known) {
            runLength += same;
            prefix = Run(pixel, runLength);
            x += same;
            continue;
          }
          // The longest run with a code, then a pixel more, which has none.
          x += known - runLength;
          runLength = known;
          prefix = Run(pixel, known);
        }
        std::uint16_t& entry =
            table_[static_cast<std::size_t>(prefix) * static_cast<std::size_t>(alphabet_) +
                   static_cast<std::size_t>(pixel)];
        ++x;
        if (entry != 0) {
          prefix = entry;
          runPixel = -1;
          continue;
        }
        Put(prefix);
        entry = static_cast<std::uint16_t>(next_);
        if (pixel == runPixel) {
          runs_[RunAt(pixel, runLength + 1)] = static_cast<std::uint16_t>(next_);
          runLengths_[static_cast<std::size_t>(pixel)] = runLength + 1;
        }
        ++next_;
        // The reader makes each entry a code later, and widens its codes when its table
        // reaches the width's limit: one code after the writer.
        if (next_ > (1 << bits_) && bits_ < 12) ++bits_;
        if (next_ == kMaxCodes) {
          Put(clear_);
          Reset();
        }
        prefix = pixel, runPixel = pixel, runLength = 1;
      }
    }
    if (prefix >= 0) Put(prefix);
    // After the last code the reader adds its entry without one written after it.
    if (prefix >= 0 && next_ == (1 << bits_) && bits_ < 12) ++bits_;
    Put(clear_ + 1);  // end of the image
    while (filled_ > 0) {
      Byte(static_cast<std::uint8_t>(acc_));
      acc_ >>= 8;
      filled_ = filled_ > 8 ? filled_ - 8 : 0;
    }
    if (open_ != 0) (*blocks_)[blockStart_] = static_cast<std::uint8_t>(open_);
  }

 private:
  static constexpr int kMaxCodes = 4096;

  void Reset() {
    // Only the entries of codes made since the last clear can be set.
    const std::size_t used = static_cast<std::size_t>(next_) * static_cast<std::size_t>(alphabet_);
    std::fill(table_.begin(),
              table_.begin() + static_cast<std::ptrdiff_t>(std::min(used, table_.size())),
              std::uint16_t{0});
    next_ = clear_ + 2;
    bits_ = minimumBits_ + 1;  // room for the clear and end codes
    for (int pixel = 0; pixel < alphabet_; ++pixel) {
      runLengths_[static_cast<std::size_t>(pixel)] = 1;
      runs_[RunAt(pixel, 1)] = static_cast<std::uint16_t>(pixel);
    }
  }
  // How many of the `limit` bytes from `at` are `pixel` before one is not; at[0] is.
  static int RunFrom(const std::uint8_t* at, int limit, int pixel) {
    const std::uint64_t eight = 0x0101010101010101ull * static_cast<std::uint8_t>(pixel);
    int n = 1;
    while (n + 8 <= limit) {
      std::uint64_t word = 0;
      std::memcpy(&word, at + n, sizeof word);
      const std::uint64_t other = word ^ eight;
      if (other != 0) {
        const int same = std::endian::native == std::endian::little ? std::countr_zero(other) / 8
                                                                    : std::countl_zero(other) / 8;
        return n + same;
      }
      n += 8;
    }
    while (n < limit && at[n] == pixel) ++n;
    return n;
  }
  std::size_t RunAt(int pixel, int length) const {
    return static_cast<std::size_t>(pixel) * (kMaxCodes + 1) + static_cast<std::size_t>(length);
  }
  int Run(int pixel, int length) const { return runs_[RunAt(pixel, length)]; }
  void Put(int code) {
    acc_ |= static_cast<std::uint64_t>(code) << filled_;
    filled_ += bits_;
    while (filled_ >= 8) {
      Byte(static_cast<std::uint8_t>(acc_));
      acc_ >>= 8;
      filled_ -= 8;
    }
  }
  void Byte(std::uint8_t byte) {
    if (open_ == 0) {
      blockStart_ = blocks_->size();
      blocks_->push_back(0);  // the length, set when the block is full or the image ends
    }
    blocks_->push_back(byte);
    if (++open_ == 255) {
      (*blocks_)[blockStart_] = 255;
      open_ = 0;
    }
  }

  std::vector<std::uint16_t> table_;  // (code, index) to the code of that string, or 0
  // (index, n) to the code of n pixels of that index, for n up to the index's run length:
  // a run's code is made only when the run one shorter is written, so all of them exist.
  std::vector<std::uint16_t> runs_;
  std::vector<int> runLengths_;
  std::vector<std::uint8_t>* blocks_ = nullptr;
  std::size_t blockStart_ = 0;
  int open_ = 0;  // bytes in the sub-block being filled
  std::uint64_t acc_ = 0;
  int filled_ = 0;
  int minimumBits_ = 0;
  int alphabet_ = 0;
  int clear_ = 0;
  int next_ = 0;
  int bits_ = 0;
};

GifRecorder::GifRecorder() : lzw_(std::make_unique<LzwCoder>()) {}

GifRecorder::~GifRecorder() {
  if (gif_ != nullptr) {
    int ignored = 0;
    EGifCloseFile(gif_, &ignored);
  }
}

bool GifRecorder::Open(const std::filesystem::path& path, std::string& error) {
  if (!file_.Open(path, error)) return false;
  int code = 0;
  gif_ = EGifOpen(file_.Stdio(), WriteToFile, &code);
  if (gif_ == nullptr) {
    error = GifErrorString(code);
    return false;
  }
  EGifSetGifVersion(gif_, true);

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
  pending_.resize(platform::kPlaneCount);
  return true;
}

void GifRecorder::AddFrame(const platform::VgaAdapter& vga) {
  ++frames_;
  if (gif_ == nullptr) return;
  if (pendingFrames_ == 0) {
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      pending_[static_cast<std::size_t>(p)] = vga.PlaneData(p);
    }
    std::fill(rowsTaken_.begin(), rowsTaken_.end(), true);
  } else {
    // Only rows written since the pending frame was taken can differ from it, when it was
    // taken from the same adapter; nothing written, the same picture.
    const bool sameSource = &vga == pendingSource_ && vga.WriteCount() >= pendingWrites_;
    if (sameSource && vga.WriteCount() == pendingWrites_) {
      ++pendingFrames_;
      return;
    }
    int changed = 0;
    for (int row = 0; row < platform::kScreenHeight; ++row) {
      if (sameSource && !vga.RowWrittenSince(row, pendingWrites_)) continue;
      if (!RowDiffers(vga, pending_, row)) continue;
      if (changed++ == 0) WritePending();
      const std::size_t at = static_cast<std::size_t>(row) * platform::kBytesPerRow;
      for (int p = 0; p < platform::kPlaneCount; ++p) {
        std::memcpy(pending_[static_cast<std::size_t>(p)].data() + at, vga.PlaneData(p).data() + at,
                    platform::kBytesPerRow);
      }
      rowsTaken_[static_cast<std::size_t>(row)] = true;
    }
    pendingSource_ = &vga;
    pendingWrites_ = vga.WriteCount();
    if (changed == 0) {
      ++pendingFrames_;
      return;
    }
  }
  pendingFrames_ = 1;
  pendingSource_ = &vga;
  pendingWrites_ = vga.WriteCount();
}

void GifRecorder::WritePending() {
  constexpr int kWidth = platform::kScreenWidth;
  const bool first = shown_.pixels.empty();
  if (first) {
    next_ = {kWidth, platform::kScreenHeight,
             std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * platform::kScreenHeight)};
    shown_ = next_;
  }
  // The rows taken since the last image, in indexes, and where they differ from it.
  Rect r{kWidth, platform::kScreenHeight, -1, -1};
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    if (!rowsTaken_[static_cast<std::size_t>(y)]) continue;
    std::uint8_t* const b = &next_.pixels[static_cast<std::size_t>(y) * kWidth];
    const std::uint8_t* const a = &shown_.pixels[static_cast<std::size_t>(y) * kWidth];
    IndexRow(pending_, y, b);
    if (std::memcmp(a, b, kWidth) == 0) continue;
    const auto word = [&](int at) {
      std::uint64_t before = 0, after = 0;
      std::memcpy(&before, a + at, 8);
      std::memcpy(&after, b + at, 8);
      return before ^ after;
    };
    int lo = 0;
    while (word(lo) == 0) lo += 8;  // eight pixels at a time: rows are 80 words
    while (a[lo] == b[lo]) ++lo;
    int hi = kWidth - 8;
    while (word(hi) == 0) hi -= 8;
    hi += 7;
    while (a[hi] == b[hi]) --hi;
    r.left = std::min(r.left, lo);
    r.right = std::max(r.right, hi);
    r.top = std::min(r.top, y);
    r.bottom = y;
  }
  if (first) r = {0, 0, kWidth - 1, platform::kScreenHeight - 1};
  if (r.right < r.left) r = {0, 0, 0, 0};  // unchanged: a one-pixel image keeps the time

  framesWritten_ += pendingFrames_;
  const auto owed = static_cast<std::int64_t>(Centiseconds(framesWritten_)) -
                    static_cast<std::int64_t>(centisecondsWritten_);
  std::int64_t delay = std::max<std::int64_t>(kMinDelay, owed);
  centisecondsWritten_ += static_cast<std::uint64_t>(delay);

  const int firstDelay = static_cast<int>(std::min<std::int64_t>(delay, kMaxDelay));
  WriteImage(next_, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, firstDelay);
  // The picture shown is now the pending one.
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    if (!rowsTaken_[static_cast<std::size_t>(y)]) continue;
    const std::size_t at = static_cast<std::size_t>(y) * kWidth;
    std::memcpy(&shown_.pixels[at], &next_.pixels[at], kWidth);
    rowsTaken_[static_cast<std::size_t>(y)] = false;
  }
  // A delay beyond the field's range goes on in one-pixel images that change nothing.
  for (delay -= firstDelay; delay > 0; delay -= kMaxDelay) {
    WriteImage(shown_, 0, 0, 1, 1, static_cast<int>(std::min<std::int64_t>(delay, kMaxDelay)));
  }
  pendingFrames_ = 0;
}

void GifRecorder::WriteImage(IndexedImage& picture, int left, int top, int width, int height,
                             int delay) {
  if (gif_ == nullptr || !error_.empty()) return;
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
      EGifPutImageDesc(gif_, left, top, width, height, false, nullptr) == GIF_ERROR) {
    Fail(gif_->Error);
    return;
  }
  // The image's codes, coded here and handed to giflib as they are: the code size is that
  // of the palette, as giflib has written it after the descriptor.
  const ColorMapObject* map = gif_->SColorMap;
  const int minimumBits = std::max(2, map != nullptr ? map->BitsPerPixel : 8);
  lzw_->Code(&picture.pixels[static_cast<std::size_t>(top * picture.width + left)], width, height,
             picture.width, minimumBits, blocks_);
  bool first = true;
  for (std::size_t at = 0; at < blocks_.size(); at += std::size_t{blocks_[at]} + 1) {
    const int written =
        first ? EGifPutCode(gif_, minimumBits, &blocks_[at]) : EGifPutCodeNext(gif_, &blocks_[at]);
    first = false;
    if (written == GIF_ERROR) {
      Fail(gif_->Error);
      return;
    }
  }
  if (EGifPutCodeNext(gif_, nullptr) == GIF_ERROR) Fail(gif_->Error);
}

bool GifRecorder::Finish(std::string& error) {
  if (gif_ == nullptr) {
    error = error_.empty() ? "the recording was not opened" : error_;
    return false;
  }
  if (pendingFrames_ > 0) {
    WritePending();
  } else if (shown_.pixels.empty()) {
    // No frame at all: one black image, so that the file is a picture.
    for (auto& plane : pending_) plane.fill(0);
    std::fill(rowsTaken_.begin(), rowsTaken_.end(), true);
    pendingFrames_ = 1;
    WritePending();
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
void GifRecorder::Fail(int gifError) {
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

}  // namespace tesseral::hosts

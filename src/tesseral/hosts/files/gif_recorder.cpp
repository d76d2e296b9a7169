#include "tesseral/hosts/files/gif_recorder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

#include "tesseral/hosts/common/vga_palette.h"

namespace tesseral::hosts {

namespace {

constexpr int kMaxDelay = 65535;  // the GIF's delay field is 16 bits of centiseconds

// giflib's output goes through a stdio file, which gets the usual permissions.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* file = static_cast<std::FILE*>(gif->UserData);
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

// Entry b: the eight pixels of plane byte b, one byte each, pixel 0 first in memory, 1 where
// the pixel's bit is set; shifted left by p, plane p's bit of each colour index.
constexpr std::array<std::uint64_t, 256> SpreadBits() {
  std::array<std::uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    for (int pixel = 0; pixel < 8; ++pixel) {
      if ((b & (0x80 >> pixel)) == 0) continue;
      const int byte = std::endian::native == std::endian::little ? pixel : 7 - pixel;
      table[static_cast<std::size_t>(b)] |= std::uint64_t{1} << (8 * byte);
    }
  }
  return table;
}

constexpr std::array<std::uint64_t, 256> kSpreadBits = SpreadBits();

// Row `row` of the planes as 640 colour indexes.
void IndexRow(const std::vector<platform::VgaAdapter::Plane>& planes, int row, std::uint8_t* out) {
  const std::size_t at = static_cast<std::size_t>(row) * platform::kBytesPerRow;
  const std::uint8_t* const p0 = planes[0].data() + at;
  const std::uint8_t* const p1 = planes[1].data() + at;
  const std::uint8_t* const p2 = planes[2].data() + at;
  const std::uint8_t* const p3 = planes[3].data() + at;
  for (int column = 0; column < platform::kBytesPerRow; ++column, out += 8) {
    const std::uint64_t eight = kSpreadBits[p0[column]] | kSpreadBits[p1[column]] << 1 |
                                kSpreadBits[p2[column]] << 2 | kSpreadBits[p3[column]] << 3;
    std::memcpy(out, &eight, sizeof eight);
  }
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
    int lo = 0;
    while (a[lo] == b[lo]) ++lo;
    int hi = kWidth - 1;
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
  for (int y = top; y < top + height; ++y) {
    GifPixelType* row = &picture.pixels[static_cast<std::size_t>(y * picture.width + left)];
    if (EGifPutLine(gif_, row, width) == GIF_ERROR) {
      Fail(gif_->Error);
      return;
    }
  }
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

void GifRecorder::Fail(int gifError) {
  if (error_.empty()) {
    const char* text = GifErrorString(gifError);
    error_ = text != nullptr ? text : "write error";
  }
}

}  // namespace tesseral::hosts

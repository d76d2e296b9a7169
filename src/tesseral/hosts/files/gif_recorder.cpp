#include "tesseral/hosts/files/gif_recorder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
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

// The smallest rectangle holding every pixel in which the images differ.
Rect ChangedRect(const IndexedImage& before, const IndexedImage& after) {
  Rect r{after.width, after.height, -1, -1};
  for (int y = 0; y < after.height; ++y) {
    const std::uint8_t* a = &before.pixels[static_cast<std::size_t>(y * after.width)];
    const std::uint8_t* b = &after.pixels[static_cast<std::size_t>(y * after.width)];
    int first = -1;
    int last = -1;
    for (int x = 0; x < after.width; ++x) {
      if (a[x] != b[x]) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    r.left = std::min(r.left, first);
    r.right = std::max(r.right, last);
    r.top = std::min(r.top, y);
    r.bottom = y;
  }
  return r;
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
  if (pendingFrames_ > 0) {
    // Nothing written to video memory since the last frame: the same picture.
    bool same = &vga == pendingSource_ && vga.WriteCount() == pendingWrites_;
    if (!same) {
      same = true;
      for (int p = 0; same && p < platform::kPlaneCount; ++p) {
        same = vga.PlaneData(p) == pending_[static_cast<std::size_t>(p)];
      }
    }
    pendingSource_ = &vga;
    pendingWrites_ = vga.WriteCount();
    if (same) {
      ++pendingFrames_;
      return;
    }
    WritePending();
  }
  for (int p = 0; p < platform::kPlaneCount; ++p) {
    pending_[static_cast<std::size_t>(p)] = vga.PlaneData(p);
  }
  pendingFrames_ = 1;
  pendingSource_ = &vga;
  pendingWrites_ = vga.WriteCount();
}

void GifRecorder::WritePending() {
  PlaneViews planes{};
  for (std::size_t p = 0; p < planes.size(); ++p) planes[p] = &pending_[p];
  ImageOfPlanes(planes, next_);

  Rect r{0, 0, next_.width - 1, next_.height - 1};
  if (!shown_.pixels.empty()) r = ChangedRect(shown_, next_);
  if (r.right < r.left) r = {0, 0, 0, 0};  // unchanged: a one-pixel image keeps the time

  framesWritten_ += pendingFrames_;
  const auto owed = static_cast<std::int64_t>(Centiseconds(framesWritten_)) -
                    static_cast<std::int64_t>(centisecondsWritten_);
  std::int64_t delay = std::max<std::int64_t>(kMinDelay, owed);
  centisecondsWritten_ += static_cast<std::uint64_t>(delay);

  const int first = static_cast<int>(std::min<std::int64_t>(delay, kMaxDelay));
  WriteImage(next_, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, first);
  std::swap(shown_, next_);
  // A delay beyond the field's range goes on in one-pixel images that change nothing.
  for (delay -= first; delay > 0; delay -= kMaxDelay) {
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

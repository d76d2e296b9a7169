// Recording the display as an animated GIF, through giflib.
//
// Every retrace is one display frame of 1/60 s. Identical frames in a row are merged into
// one image shown for their whole time, and each image after the first holds only the
// rectangle that changed since the one before (the rest stays from it), so a recording of
// a mostly still screen stays small. Delays are centiseconds: the time is accumulated
// exactly and each delay is what brings the total closest to the frames' real time, but
// never under 2 cs (viewers show shorter delays as a tenth of a second), the debt being
// taken from the next longer images. Images are written as soon as they end, so a long
// run keeps no history in memory; the animation loops. Only the rows the adapter says were
// written since the last frame are compared, plane bytes against plane bytes, which also
// give the changed rectangle; an image is coded straight from the plane bytes (GifWriter).
// The file is written beside its place and put there by Finish (AtomicFile): a recording
// that fails or is cut short leaves an earlier file as it was.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tesseral/hosts/files/atomic_file.h"
#include "tesseral/platform/vga_adapter.h"

struct GifFileType;

namespace tesseral::hosts {

class LzwCoder;

// An animated GIF of the 640x480 screen in the sixteen colours, being written: images of
// parts of the screen, each coded straight from the four planes' bytes and shown for its
// delay, over what the images before it left. The file is written beside its place and put
// there by Finish (AtomicFile).
class GifWriter {
 public:
  // A rectangle of pixels, corners inclusive; empty when right < left.
  struct Area {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
  };
  // The four planes' bytes, plane p giving bit p of each pixel's colour.
  using Planes = std::array<const std::uint8_t*, platform::kPlaneCount>;

  GifWriter();
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Creates the (temporary) file and writes its header, an animation that loops for ever.
  // False, with the reason, on failure.
  bool Open(const std::filesystem::path& path, std::string& error);
  bool IsOpen() const { return gif_ != nullptr; }
  // The part `area` (not empty) of the picture `planes` hold, shown for `delay`
  // centiseconds (0..65535). Nothing once a write has failed.
  void WriteImage(const Planes& planes, const Area& area, int delay);
  // Closes the file and puts it in place. False, with the reason, when any write failed;
  // nothing is put in place then.
  bool Finish(std::string& error);

 private:
  void Fail(int gifError);

  AtomicFile file_;
  GifFileType* gif_ = nullptr;
  std::string error_;
  // The image codes' coder and the sub-blocks it makes, kept from one image to the next.
  std::unique_ptr<LzwCoder> lzw_;
  std::vector<std::uint8_t> blocks_;
};

class GifRecorder {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr int kMinDelay = 2;  // centiseconds

  GifRecorder();
  ~GifRecorder();
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // Creates the (temporary) file and writes its header. False, with the reason, on failure.
  bool Open(const std::filesystem::path& path, std::string& error);
  // One display frame showing what the adapter's planes hold now.
  void AddFrame(const platform::VgaAdapter& vga);
  // Writes the last image, closes the file and puts it in place. False, with the reason,
  // when any write failed; nothing is put in place then. Without frames the file holds one
  // black image.
  bool Finish(std::string& error);

  std::uint64_t Frames() const { return frames_; }

 private:
  using Area = GifWriter::Area;

  void WritePending();
  // The part `area` of the pending frame, shown for `delay` centiseconds.
  void WriteImage(const Area& area, int delay);

  GifWriter writer_;
  std::uint64_t frames_ = 0;         // frames added
  std::uint64_t framesWritten_ = 0;  // frames of the images written
  std::uint64_t centisecondsWritten_ = 0;
  // The frame now on show, not yet written, and for how many frames it has been; what it
  // changed of the picture the images written so far leave (all of it for the first).
  std::vector<platform::VgaAdapter::Plane> pending_;
  std::uint64_t pendingFrames_ = 0;
  Area pendingChange_;
  std::uint64_t pendingWrites_ = 0;  // the adapter's write count when it was taken
  const platform::VgaAdapter* pendingSource_ = nullptr;
  // The rows of a new frame that differ from the pending one (while a frame is added).
  std::array<std::uint16_t, platform::kScreenHeight> changed_{};
};

}  // namespace tesseral::hosts

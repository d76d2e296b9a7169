#include "tesseral/hosts/files/gif_recorder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <vector>

#include "hosts/files/gif_reading.h"
#include "hosts/headless/headless_fixture.h"
#include "support/toolkit_fixture.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"

namespace tesseral::hosts {
namespace {

using platform::VgaAdapter;
using testing::GifFile;
using testing::ReadGif;
using testing::ScratchFolder;

class GifRecorderTest : public tesseral::testing::ToolkitTest {
 protected:
  std::filesystem::path Path() const { return scratch.Path() / "rec.gif"; }

  void Open() {
    std::string error;
    ASSERT_TRUE(recorder.Open(Path(), error)) << error;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) recorder.AddFrame(host.Vga());
  }
  GifFile Finish() {
    std::string error;
    EXPECT_TRUE(recorder.Finish(error)) << error;
    return ReadGif(Path());
  }

  ScratchFolder scratch;
  GifRecorder recorder;
};

TEST_F(GifRecorderTest, MergesIdenticalFramesAndWritesOnlyWhatChanged) {
  Open();
  ClearScreen(3);
  Frames(3);
  FillRect(100, 50, 119, 59, 14);
  Frames(1);
  PutPixel(7, 400, 5);
  Frames(1);
  // Redrawing the same pixels changes nothing on the screen.
  FillRect(100, 50, 119, 59, 14);
  Frames(6);
  const GifFile gif = Finish();

  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 480);
  ASSERT_EQ(gif.palette.size(), 16u);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(gif.palette[c], kVgaPalette[c]) << c;
  ASSERT_EQ(gif.images.size(), 3u);
  EXPECT_EQ(gif.images[0].width, 640);
  EXPECT_EQ(gif.images[0].height, 480);
  EXPECT_EQ(gif.images[1].left, 100);
  EXPECT_EQ(gif.images[1].top, 50);
  EXPECT_EQ(gif.images[1].width, 20);
  EXPECT_EQ(gif.images[1].height, 10);
  EXPECT_EQ(gif.images[2].left, 7);
  EXPECT_EQ(gif.images[2].top, 400);
  EXPECT_EQ(gif.images[2].width, 1);
  EXPECT_EQ(gif.images[2].height, 1);
  for (const auto& image : gif.images) EXPECT_EQ(image.disposal, DISPOSE_DO_NOT);

  // 3 frames are 5 cs, 4 frames 6.67 rounded to 7, 11 frames 18.33 rounded to 18.
  EXPECT_EQ(gif.images[0].delay, 5);
  EXPECT_EQ(gif.images[1].delay, 2);
  EXPECT_EQ(gif.images[2].delay, 11);
  EXPECT_EQ(gif.TotalDelay(), 18);
  EXPECT_EQ(gif.Composite(3).pixels, CaptureScreen(host.Vga()).pixels);
}

// Each frame's picture as the images written up to it leave it: the recording compares
// and converts only the rows the adapter says were written, so every kind of change (and of
// rewrite that changes nothing) must still end up in the images.
TEST_F(GifRecorderTest, ItsImagesAreTheFramesConvertedOneByOne) {
  Open();
  VgaAdapter other;  // another adapter shown in between, with write counts of its own
  other.SetMode(platform::DisplayMode::kGraphics640x480);
  const std::vector<std::function<const VgaAdapter&()>> frames = {
      [&]() -> const VgaAdapter& { return ClearScreen(3), host.Vga(); },
      [&]() -> const VgaAdapter& { return host.Vga(); },  // nothing written
      [&]() -> const VgaAdapter& { return FillRect(100, 50, 119, 59, 14), host.Vga(); },
      [&]() -> const VgaAdapter& { return FillRect(100, 50, 119, 59, 14), host.Vga(); },
      [&]() -> const VgaAdapter& { return PutPixel(639, 479, 5), host.Vga(); },
      [&]() -> const VgaAdapter& {  // a change and its undoing in the same frame
        PutPixel(0, 0, 9);
        PutPixel(0, 0, 3);
        return host.Vga();
      },
      [&]() -> const VgaAdapter& {  // two far rows, one pixel each
        PutPixel(0, 1, 12);
        PutPixel(638, 470, 12);
        return host.Vga();
      },
      [&]() -> const VgaAdapter& { return other; },
      [&]() -> const VgaAdapter& { return DrawLine(0, 0, 639, 479, 15), host.Vga(); },
      [&]() -> const VgaAdapter& { return other; },
      [&]() -> const VgaAdapter& { return host.Vga(); },
      [&]() -> const VgaAdapter& { return FillRect(0, 200, 639, 202, 3), host.Vga(); },
      [&]() -> const VgaAdapter& { return ClearScreen(3), host.Vga(); },
  };
  std::vector<IndexedImage> shown;  // one a run of frames showing the same picture
  for (const auto& frame : frames) {
    const VgaAdapter& vga = frame();
    recorder.AddFrame(vga);
    IndexedImage picture = CaptureScreen(vga);
    if (shown.empty() || picture.pixels != shown.back().pixels) shown.push_back(picture);
  }
  Frames(30);  // a still end, which pays back the time the short images borrowed
  const GifFile gif = Finish();
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.images.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(gif.Composite(i + 1).pixels, shown[i].pixels) << "image " << i;
  }
  EXPECT_EQ(gif.TotalDelay(), 72) << "43 frames are 71.67 cs";
}

// The images' codes are made here: pictures that take every kind of code (runs far longer
// than the table's, noise that fills the table again and again, runs after strings the table
// knows, parts that start and end inside a plane byte) decode to the frames.
TEST_F(GifRecorderTest, EveryKindOfPictureDecodesToItsFrame) {
  std::uint32_t seed = 12345;
  const auto random = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::int16_t>((seed >> 16) % static_cast<std::uint32_t>(below));
  };
  const auto noise = [&](int left, int top, int right, int bottom, int colours) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), random(colours));
      }
    }
  };
  const std::vector<std::function<void()>> pictures = {
      [&] { ClearScreen(1); },                // one run of the whole screen
      [&] { noise(0, 0, 639, 479, 16); },     // the table full many times over
      [&] { noise(0, 0, 639, 479, 2); },      // long strings of two colours
      [&] { noise(203, 17, 215, 300, 16); },  // inside plane bytes at both ends
      [&] { PutPixel(301, 99, 14); },         // one pixel
      [&] {                                   // runs of every length after any string
        for (std::int16_t y = 100; y < 420; ++y) {
          std::int16_t x = 0;
          while (x < 640) {
            const std::int16_t length = static_cast<std::int16_t>(1 + random(y % 3 == 0 ? 90 : 9));
            FillRect(x, y, static_cast<std::int16_t>(std::min(639, x + length - 1)), y, random(16));
            x = static_cast<std::int16_t>(x + length);
          }
        }
      },
      [&] { FillRect(7, 0, 632, 479, 4); },  // rows the same as the one above
      [&] { noise(0, 0, 639, 479, 3); },
  };
  Open();
  std::vector<IndexedImage> shown;
  for (const auto& picture : pictures) {
    picture();
    Frames(2);
    shown.push_back(CaptureScreen(host.Vga()));
  }
  const GifFile gif = Finish();
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.images.size(), shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(gif.Composite(i + 1).pixels, shown[i].pixels) << "picture " << i;
  }
}

// The writer alone: each image is the given part of the planes' picture, with its delay,
// wherever the part starts and ends within a plane byte.
TEST_F(GifRecorderTest, TheWriterCodesTheGivenPartsOfThePlanes) {
  GifWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(Path(), error)) << error;
  const auto planes = [this]() -> GifWriter::Planes {
    const VgaAdapter& vga = host.Vga();
    return {vga.PlaneData(0).data(), vga.PlaneData(1).data(), vga.PlaneData(2).data(),
            vga.PlaneData(3).data()};
  };
  struct Part {
    GifWriter::Area area;
    int delay;
  };
  const std::vector<Part> parts = {{{0, 0, 639, 479}, 7},
                                   {{203, 17, 460, 300}, 3},
                                   {{63, 5, 64, 5}, 0},
                                   {{639, 479, 639, 479}, 65535}};
  std::vector<IndexedImage> pictures;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    ClearScreen(static_cast<std::int16_t>(i + 1));
    for (std::int16_t x = 0; x < 640; x += 3)
      DrawLine(x, 0, static_cast<std::int16_t>(639 - x), 479, static_cast<std::int16_t>(x % 16));
    writer.WriteImage(planes(), parts[i].area, parts[i].delay);
    pictures.push_back(CaptureScreen(host.Vga()));
  }
  ASSERT_TRUE(writer.Finish(error)) << error;
  const GifFile gif = ReadGif(Path());
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.images.size(), parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const GifWriter::Area& a = parts[i].area;
    const auto& image = gif.images[i];
    EXPECT_EQ(image.left, a.left) << i;
    EXPECT_EQ(image.top, a.top) << i;
    ASSERT_EQ(image.width, a.right - a.left + 1) << i;
    ASSERT_EQ(image.height, a.bottom - a.top + 1) << i;
    EXPECT_EQ(image.delay, parts[i].delay) << i;
    std::vector<std::uint8_t> expected;
    for (int y = a.top; y <= a.bottom; ++y) {
      for (int x = a.left; x <= a.right; ++x) {
        expected.push_back(static_cast<std::uint8_t>(pictures[i].At(x, y)));
      }
    }
    EXPECT_EQ(image.pixels, expected) << "image " << i;
  }
}

TEST_F(GifRecorderTest, ShortFramesBorrowTimeFromLaterOnes) {
  Open();
  // Ten frames that each differ, then a still screen.
  for (std::int16_t i = 0; i < 10; ++i) {
    PutPixel(i, 0, 15);
    Frames(1);
  }
  Frames(20);
  const GifFile gif = Finish();
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.images.size(), 10u);
  for (std::size_t i = 0; i < gif.images.size(); ++i) {
    EXPECT_GE(gif.images[i].delay, GifRecorder::kMinDelay) << i;
  }
  EXPECT_EQ(gif.TotalDelay(), 50) << "30 frames are half a second";
}

TEST_F(GifRecorderTest, DelaysBeyondTheFieldGoOnInEmptyImages) {
  Open();
  ClearScreen(9);
  Frames(40'000);  // 666.67 s
  const GifFile gif = Finish();
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.images.size(), 2u);
  EXPECT_EQ(gif.images[0].delay, 65535);
  EXPECT_EQ(gif.images[1].delay, 66667 - 65535);
  EXPECT_EQ(gif.images[1].width, 1);
  EXPECT_EQ(gif.Composite(2).pixels, CaptureScreen(host.Vga()).pixels);
}

TEST_F(GifRecorderTest, AnEmptyRecordingIsOneBlackImage) {
  Open();
  const GifFile gif = Finish();
  ASSERT_TRUE(gif.ok);
  ASSERT_EQ(gif.images.size(), 1u);
  EXPECT_EQ(gif.Composite(1).pixels, std::vector<std::uint8_t>(640 * 480, 0));
}

TEST_F(GifRecorderTest, AFileThatCannotBeCreatedIsReported) {
  GifRecorder other;
  std::string error;
  EXPECT_FALSE(other.Open(scratch.Path() / "no" / "such" / "folder.gif", error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(other.Finish(error));
}

// A FIFO whose reader has gone: the write fails, and the message says so rather than
// guessing at a full disk. SIGPIPE is ignored here, as the program's runs ignore it.
TEST_F(GifRecorderTest, AReaderGoneFromAPipeIsSaidSo) {
  const std::filesystem::path fifo = scratch.Path() / "pipe.gif";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto earlier = std::signal(SIGPIPE, SIG_IGN);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  GifRecorder piped;
  std::string error;
  ASSERT_TRUE(piped.Open(fifo, error)) << error;
  close(reader);
  // Changing frames, more than the stdio buffer, so that the writes reach the pipe.
  for (int i = 0; i < 64; ++i) {
    FillRect(0, 0, 639, 479, static_cast<std::int16_t>(i % 16));
    DrawLine(0, 0, static_cast<std::int16_t>(i * 9), 479, 15);
    for (int frame = 0; frame < 3; ++frame) piped.AddFrame(host.Vga());
  }
  EXPECT_FALSE(piped.Finish(error));
  std::signal(SIGPIPE, earlier);
  EXPECT_NE(error.find("the reader has gone"), std::string::npos) << error;
}

}  // namespace
}  // namespace tesseral::hosts

// Headless runs in-process: a small polling program made of toolkit calls, a scratch
// folder for what a run writes, and the run's exit status and output.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tesseral/buttons/button_table.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/hosts/common/screen_image.h"
#include "tesseral/hosts/headless/headless_host.h"
#include "tesseral/hosts/headless/headless_run.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/widgets/btns.h"

namespace tesseral::hosts::testing {

// What the program saw at one poll.
struct Poll {
  std::uint64_t frame;  // the host's frame count when the poll returned
  int x;
  int y;
  int left;
  int right;
  int key;  // GetKey after the poll
  int shiftState;
  bool operator==(const Poll&) const = default;
};

struct Trace {
  bool started = false;
  bool closed = false;  // left through HostClosed
  std::vector<Poll> polls;
  IndexedImage finalScreen;  // the screen when the program left its loop
};

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("tesseral_hosts_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  // Every file under the folder, relative to it.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(path_)) {
      files.push_back(std::filesystem::relative(e.path(), path_).string());
    }
    return files;
  }

 private:
  std::filesystem::path path_;
};

class HeadlessRunTest : public ::testing::Test {
 protected:
  // The stand-in for the demo: colour bars, the arrow cursor, then a polling loop that
  // paints a block beside the hot spot while the left button is down and leaves by itself
  // on Escape. Text mode and one printed line at the end, as the demo does.
  void PollingProgram(platform::Host& host) {
    Toolkit toolkit(host);
    trace.started = true;
    host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
    try {
      ClearScreen(1);
      for (std::int16_t c = 0; c < 16; ++c) {
        FillRect(static_cast<std::int16_t>(c * 40), 300, static_cast<std::int16_t>(c * 40 + 38),
                 339, c);
      }
      DrawLine(3, 401, 636, 477, 14);
      if (hotSpot) {
        SetCursorShape(10, 10, static_cast<std::int16_t>(hotSpot->x),
                       static_cast<std::int16_t>(hotSpot->y), ArrowPicture);
        MoveCursor(120, 160);
      } else {
        DefaultCursor();
      }
      for (;;) {
        std::int16_t x = 0, y = 0, left = 0, right = 0;
        ButtonHit(x, y, left, right);
        const int key = GetKey();
        const auto& headless = dynamic_cast<HeadlessHost&>(host);
        trace.polls.push_back({headless.Frames(), x, y, left, right, key, host.ShiftState()});
        if (key == 27) break;
        if (left != 0) {
          HideCursor();
          // Up and left of the hot spot, where the arrow does not cover it.
          const int hx = x + Current().cursor.hotX;
          const int hy = y + Current().cursor.hotY;
          FillRect(static_cast<std::int16_t>(hx - 8), static_cast<std::int16_t>(hy - 8),
                   static_cast<std::int16_t>(hx - 5), static_cast<std::int16_t>(hy - 5), 12);
          ShowCursor();
        }
      }
    } catch (const platform::HostClosed&) {
      trace.closed = true;
    }
    trace.finalScreen = CaptureScreen(dynamic_cast<HeadlessHost&>(host).Vga());
    host.SetDisplayMode(platform::DisplayMode::kText);
    host.PrintLine("bye");
  }

  HeadlessOptions Options() const {
    HeadlessOptions options;
    options.scriptPath = "test.script";
    options.outDir = outDir.value_or(scratch.Path() / "out");
    if (recordGif) options.gifPath = gifPath.value_or(GifPath());
    return options;
  }
  std::filesystem::path GifPath() const { return scratch.Path() / "run.gif"; }

  int Run(std::string_view script) {
    std::ostringstream out, err;
    status = RunScript([this](platform::Host& host) { PollingProgram(host); }, script, Options(),
                       out, err);
    output = out.str();
    errors = err.str();
    return status;
  }

  // The cursor's hot spot offset for the program; the arrow's (0, 0) when empty.
  std::optional<ScreenPoint> hotSpot;
  bool recordGif = false;
  std::optional<std::filesystem::path> outDir;   // the scratch folder's "out" when not set
  std::optional<std::filesystem::path> gifPath;  // GifPath() when not set

  ScratchFolder scratch;
  Trace trace;
  int status = -1;
  std::string output;
  std::string errors;
};

}  // namespace tesseral::hosts::testing

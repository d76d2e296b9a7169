// The window host's event handling, headless: the demo runs on a machine fed as the window
// feeds it (WindowInput, the key pairing, UTF-8 text, the viewport of a resized window,
// capture, the session recorder), from arbitrary bytes read as the events a window system
// sends: the pointer anywhere in or outside the window, presses and releases in any order,
// bursts of clicks, key presses with any modifiers and repeats, text, resizes, the pointer
// leaving, capture on and off, the shift state. Whatever the events:
// - every warp of the desktop pointer lands on the frame, in the window;
// - the cursor's hot spot stays on the screen;
// - the recording parses as a script and replays headless with the report, and when the
//   screen had settled and every key could be written down, to the same screen.
// Each input costs two sessions of the demo and nothing more: no display, no files.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "demo/program.h"
#include "hosts/window/fed_host.h"
#include "tesseral/hosts/common/pc_keys.h"
#include "tesseral/hosts/headless/headless_host.h"
#include "tesseral/hosts/headless/script.h"
#include "tesseral/hosts/window/window_frame.h"
#include "tesseral/hosts/window/window_geometry.h"
#include "tesseral/hosts/window/window_keys.h"
#include "tesseral/hosts/window/window_recording.h"
#include "tesseral/hosts/window/window_text.h"

namespace {

namespace hosts = tesseral::hosts;
namespace platform = tesseral::platform;
using tesseral::testing::FedHost;

constexpr std::uint64_t kFrames = 400;       // the session's length, events or not
constexpr std::uint64_t kSettleFrames = 40;  // idle frames at the end before the screen is kept

void Require(bool holds, const char* what, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// The fuzzer's bytes, read as events; zeros once they are used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int Signed16() { return static_cast<std::int16_t>(Byte() | Byte() << 8); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The window as the events leave it, and what they are fed into, as the SDL host does.
class Window {
 public:
  Window(FedHost& host, Bytes& bytes) : host_(host), bytes_(bytes) { Resize(640, 480); }

  int Width() const { return width_; }
  int Height() const { return height_; }

  // One frame's events: up to a byte's worth, or until an event ends the frame.
  void Frame() {
    if (host_.Frames() + kSettleFrames >= kFrames) return;  // the end: nothing more happens
    if (idle_ > 0) {
      --idle_;
      return;
    }
    for (int events = bytes_.Byte() % 8; events > 0 && !bytes_.Empty(); --events) Event();
    keys_.EndOfEvents(strokes_);
    DeliverKeys();
  }

 private:
  void Event() {
    switch (bytes_.Byte() % 12) {
      case 0:  // the pointer moves to a window position, perhaps outside the window
        pointer_ = {Coordinate(width_), Coordinate(height_)};
        if (!host_.input.Captured()) host_.input.PointerAt(pointer_.x, pointer_.y);
        break;
      case 1: {  // a press or release where the pointer is
        const std::uint8_t b = bytes_.Byte();
        if (!host_.input.Captured()) host_.input.PointerAt(pointer_.x, pointer_.y);
        host_.input.Button((b & 1) ? platform::MouseButton::kRight : platform::MouseButton::kLeft,
                           (b & 2) != 0);
        break;
      }
      case 2:
        KeyDown();
        break;
      case 3: {  // text, as UTF-8 of any bytes
        std::string text;
        for (int n = bytes_.Byte() % 6; n > 0; --n) text += static_cast<char>(bytes_.Byte());
        keys_.Text(hosts::CodePageFromUtf8(text), strokes_);
        DeliverKeys();
        break;
      }
      case 4:  // the frame ends early
        idle_ = bytes_.Byte() % 32;
        break;
      case 5:
        host_.input.PointerLeft();
        break;
      case 6:  // Ctrl-F10 or the focus lost
        host_.input.SetCaptured(!host_.input.Captured());
        break;
      case 7:
        if (host_.input.Captured()) {
          host_.input.PointerMoved(static_cast<std::int8_t>(bytes_.Byte()),
                                   static_cast<std::int8_t>(bytes_.Byte()));
        }
        break;
      case 8:  // the window resized (never below the frame, as the host keeps it)
        Resize(640 + bytes_.Byte() * 4, 480 + bytes_.Byte() * 4);
        break;
      case 9:
        host_.input.ShiftState(bytes_.Byte());
        break;
      case 10: {  // a burst of clicks at once
        if (!host_.input.Captured()) host_.input.PointerAt(pointer_.x, pointer_.y);
        for (int n = bytes_.Byte(); n > 0; --n) {
          host_.input.Button(platform::MouseButton::kLeft, true);
          host_.input.Button(platform::MouseButton::kLeft, false);
        }
        break;
      }
      default:  // a key held: its repeats
        for (int n = bytes_.Byte() % 40; n > 0; --n) KeyDown(last_);
        break;
    }
  }

  int Coordinate(int size) { return bytes_.Signed16() % (size + 200) - 100; }

  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
    host_.input.SetViewport(hosts::FitFrame(width, height));
  }

  void KeyDown() {
    hosts::KeyPress press;
    press.scan = bytes_.Byte() % 0x60;
    const std::uint8_t kind = bytes_.Byte();
    press.typing = static_cast<hosts::KeyTyping>(kind % 3);
    press.mods = {(kind & 4) != 0, (kind & 8) != 0, (kind & 16) != 0};
    press.rightAltOnly = (kind & 32) != 0;
    press.ownCharacter = bytes_.Byte();
    last_ = press;
    KeyDown(press);
  }
  void KeyDown(const hosts::KeyPress& press) {
    keys_.KeyDown(press, strokes_);
    DeliverKeys();
  }
  void DeliverKeys() {
    for (const platform::KeyStroke& stroke : strokes_) host_.input.Key(stroke);
    strokes_.clear();
  }

  FedHost& host_;
  Bytes& bytes_;
  int width_ = 640;
  int height_ = 480;
  hosts::WindowPoint pointer_;
  int idle_ = 0;
  hosts::KeyPairing keys_;
  hosts::KeyPress last_;
  std::vector<platform::KeyStroke> strokes_;
};

// The screen as colour numbers 0..15, converted as the window converts it for showing,
// into `pixels`: two screens kept from input to input, as a screen's worth of memory made
// anew for each costs more than the conversion.
using Screen = std::vector<std::uint32_t>;
void ScreenOf(const platform::PcMachine& host, Screen& pixels) {
  static const hosts::FrameConverter kColourNumbers = [] {
    hosts::PixelPalette numbers{};
    for (std::uint32_t i = 0; i < numbers.size(); ++i) numbers[i] = i;
    return hosts::FrameConverter(numbers);
  }();
  pixels.resize(640 * 480);
  kColourNumbers.ConvertRows(host.Vga(), 0, 480, pixels.data(), 640);
}

// The headless host the recording replays on. When `keep` is given, it keeps there the
// screen as it was when the script ran out, where `expect` lines at the script's end would
// look, before the program's own unwinding changes it: compared whole, without the
// thousands of lines that would say it (each costing the replay a step).
class ReplayHost : public hosts::HeadlessHost {
 public:
  ReplayHost(const hosts::Script& script, std::ostream& out, std::ostream& err, Screen* keep)
      : HeadlessHost(script, out, err), keep_(keep) {}
  void WaitRetrace() override {
    try {
      HeadlessHost::WaitRetrace();
    } catch (const platform::HostClosed&) {
      if (!ranOut_ && keep_ != nullptr) ScreenOf(*this, *keep_);
      ranOut_ = true;
      throw;
    }
  }
  // The script ran out (rather than the program ending first).
  bool RanOut() const { return ranOut_; }

 private:
  Screen* keep_;
  bool ranOut_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  FedHost host;
  host.SetFrameLimit(kFrames);
  std::ostringstream recording;
  hosts::SessionRecorder recorder(recording);
  host.recorder = &recorder;
  Window window(host, bytes);
  hosts::FrameChanges changes;
  bool still = false;
  static Screen settled;
  static Screen replayed;
  std::size_t warpsSeen = 0;
  host.hook = [&](FedHost& h) {
    for (; warpsSeen < h.warps.size(); ++warpsSeen) {
      const hosts::WindowPoint w = h.warps[warpsSeen];
      Require(w.x >= 0 && w.y >= 0 && w.x < window.Width() && w.y < window.Height(),
              "a warp lands in the window");
    }
    if (tesseral::HasToolkit()) {
      const auto hot = FedHost::HotSpot();
      Require(hot.x >= 0 && hot.x < 640 + 32 && hot.y >= 0 && hot.y < 480 + 32,
              "the hot spot stays near the screen");
    }
    // Still for the last ten frames: nothing written since.
    if (h.Frames() == kFrames - 10) changes.Take(h.Vga());
    if (h.Frames() == kFrames) {
      still = changes.Take(h.Vga()).Empty();
      if (still) ScreenOf(h, settled);
    }
    window.Frame();
  };
  std::ostringstream report;
  bool ended = false;
  try {
    tesseral::demo::RunProgram(host);
    ended = true;
  } catch (const platform::HostClosed&) {
  }
  recorder.End(host.Frames() + 1);

  // The recording replays: it parses, runs to the report, and to the same screen when the
  // screen was still for its last frames.
  const std::string script = recording.str();
  hosts::Script parsed;
  const std::vector<std::string> errors = hosts::ParseScript(script, "rec", parsed);
  Require(errors.empty(), "the recording parses", errors.empty() ? "" : errors.front());
  // A key the script cannot name is left out of the recording, which says so: the replay
  // cannot show what it did.
  const bool complete = script.find("has no script name") == std::string::npos;
  std::ostringstream out;
  std::ostringstream err;
  const bool compare = still && complete;
  ReplayHost replay(parsed, out, err, compare ? &replayed : nullptr);
  bool stopped = false;
  try {
    try {
      tesseral::demo::RunProgram(replay);
    } catch (const platform::HostClosed&) {
    }
  } catch (const hosts::ScriptStop& stop) {
    stopped = true;
    err << stop.message << '\n';
  }
  // A program that ended by itself leaves the recording's last wait not run.
  const bool endedAsRecorded = !stopped && (replay.FirstLineNotRun() == 0 || ended);
  Require(endedAsRecorded, "the recording replays as it was recorded", err.str());
  if (compare && replay.RanOut()) {
    Require(replayed == settled, "the recording replays to the same screen");
  }
  static const std::regex kReport(
      "Test of TESSERAL\\.QLB completed\n"
      "   vpos [ -][0-9]+ +hpos [ -][0-9]+ lButton [ -][0-9]+ rButton [ -][0-9]+ "
      "buttons [ -][0-9]+ \n");
  Require(std::regex_match(out.str(), kReport), "the replay prints the report", out.str());
  return 0;
}

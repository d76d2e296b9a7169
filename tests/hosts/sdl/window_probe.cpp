// window_probe: reads a TESSERAL window's pixels straight from the X server, for the window
// tests. The frame is found in the window by its whole-number scale (centred, as the host
// letterboxes it); every frame pixel must be a sharp scale x scale block of one VGA colour.
//
//   window_probe expect WID SCALE X Y C [X Y C ...]
//       waits (up to --timeout seconds, default 10) until every listed frame pixel shows
//       colour C; exit 1 with what was found instead
//   window_probe script WID SCALE
//       prints the frame as `expect` lines of the headless script, one per run of a colour
//       in a row, so that a headless replay can be checked against it pixel for pixel
//   window_probe close WID
//       asks the window to close, as a window manager does for its close button
//   window_probe destroy WID
//       destroys the window from outside, as another program may
//
// Exit status 0 on success, 1 for a failed check, 2 for bad arguments or no X display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/expect_runs.h"
#include "tesseral/hosts/common/vga_palette.h"

namespace {

using tesseral::hosts::kVgaPalette;
using tesseral::hosts::Rgb;

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kNoColour = -1;  // not one of the 16, or not a sharp block

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// The frame as colour indexes, or kNoColour where the window shows something else.
struct Frame {
  std::vector<int> colours;
  std::vector<Rgb> seen;  // what the top-left window pixel of each block showed
  int At(int x, int y) const { return colours[static_cast<std::size_t>(y * kFrameWidth + x)]; }
  Rgb SeenAt(int x, int y) const { return seen[static_cast<std::size_t>(y * kFrameWidth + x)]; }
};

int Shift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

std::uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const unsigned long value = (pixel & mask) >> Shift(mask);
  const unsigned long top = mask >> Shift(mask);
  return static_cast<std::uint8_t>(value * 255 / top);
}

int PaletteIndex(Rgb rgb) {
  for (std::size_t i = 0; i < kVgaPalette.size(); ++i) {
    if (kVgaPalette[i] == rgb) return static_cast<int>(i);
  }
  return kNoColour;
}

// Reads the window's content; an error message instead when it cannot.
std::optional<Frame> Capture(Display* display, Window window, int scale, std::string& error) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) {
    error = "the window does not exist";
    return std::nullopt;
  }
  if (attributes.width < kFrameWidth * scale || attributes.height < kFrameHeight * scale) {
    error = "the window is " + std::to_string(attributes.width) + "x" +
            std::to_string(attributes.height) + ", too small for scale " + std::to_string(scale);
    return std::nullopt;
  }
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) {
    error = "the window's pixels cannot be read (not mapped?)";
    return std::nullopt;
  }
  const int left = (attributes.width - kFrameWidth * scale) / 2;
  const int top = (attributes.height - kFrameHeight * scale) / 2;
  auto rgbAt = [&](int x, int y) {
    const unsigned long pixel = XGetPixel(image, x, y);
    return Rgb{Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
               Channel(pixel, image->blue_mask)};
  };
  Frame frame;
  frame.colours.resize(kFrameWidth * kFrameHeight);
  frame.seen.resize(kFrameWidth * kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const int wx = left + x * scale;
      const int wy = top + y * scale;
      const Rgb corner = rgbAt(wx, wy);
      bool sharp = true;
      for (int dy = 0; dy < scale && sharp; ++dy) {
        for (int dx = 0; dx < scale && sharp; ++dx) sharp = rgbAt(wx + dx, wy + dy) == corner;
      }
      const auto i = static_cast<std::size_t>(y * kFrameWidth + x);
      frame.seen[i] = corner;
      frame.colours[i] = sharp ? PaletteIndex(corner) : kNoColour;
    }
  }
  XDestroyImage(image);
  return frame;
}

std::string Describe(const Frame& frame, int x, int y) {
  const Rgb rgb = frame.SeenAt(x, y);
  const int colour = frame.At(x, y);
  std::string text = colour == kNoColour ? "no VGA colour (or a blurred block)"
                                         : "colour " + std::to_string(colour);
  return text + ", rgb " + std::to_string(rgb.r) + "," + std::to_string(rgb.g) + "," +
         std::to_string(rgb.b);
}

struct Check {
  int x;
  int y;
  int colour;
};

int Expect(Display* display, Window window, int scale, const std::vector<Check>& checks,
           double timeoutSeconds) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  std::string report;
  do {
    std::string error;
    const std::optional<Frame> frame = Capture(display, window, scale, error);
    report.clear();
    if (!frame) {
      report = error + "\n";
    } else {
      for (const Check& check : checks) {
        if (frame->At(check.x, check.y) == check.colour) continue;
        report += "pixel (" + std::to_string(check.x) + ", " + std::to_string(check.y) +
                  "): expected colour " + std::to_string(check.colour) + ", found " +
                  Describe(*frame, check.x, check.y) + "\n";
      }
    }
    if (report.empty()) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  std::cerr << "window_probe: after " << timeoutSeconds << " s:\n" << report;
  return 1;
}

int Script(Display* display, Window window, int scale) {
  std::string error;
  const std::optional<Frame> frame = Capture(display, window, scale, error);
  if (!frame) {
    std::cerr << "window_probe: " << error << "\n";
    return 1;
  }
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      if (frame->At(x, y) != kNoColour) continue;
      std::cerr << "window_probe: pixel (" << x << ", " << y << ") shows " << Describe(*frame, x, y)
                << "\n";
      return 1;
    }
  }
  std::cout << tesseral::testing::ExpectRuns([&](int x, int y) { return frame->At(x, y); });
  return 0;
}

int Close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  if (XSendEvent(display, window, False, NoEventMask, &event) == 0) return 1;
  XSync(display, False);
  return 0;
}

int Destroy(Display* display, Window window) {
  XDestroyWindow(display, window);
  XSync(display, False);
  return 0;
}

// A window that goes away while it is read answers with an X error; the read then fails on
// its own, so the error needs no more than to be ignored.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

bool ParseInt(const char* text, int low, int high, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 0);
  if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
  value = static_cast<int>(parsed);
  return true;
}

int Usage() {
  std::cerr << "usage: window_probe [--timeout S] expect WID SCALE X Y C [X Y C ...]\n"
               "       window_probe script WID SCALE\n"
               "       window_probe close WID\n"
               "       window_probe destroy WID\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  double timeout = 10;
  if (args.size() >= 2 && args[0] == "--timeout") {
    timeout = std::atof(args[1].c_str());
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() < 2) return Usage();
  int id = 0;
  if (!ParseInt(args[1].c_str(), 1, 0x7FFFFFFF, id)) return Usage();
  const auto window = static_cast<Window>(id);

  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) {
    std::cerr << "window_probe: cannot open the X display (is DISPLAY set?)\n";
    return 2;
  }
  XSetErrorHandler(IgnoreError);
  const std::string& command = args[0];
  if (command == "close" && args.size() == 2) return Close(display.get(), window);
  if (command == "destroy" && args.size() == 2) return Destroy(display.get(), window);

  int scale = 0;
  if (args.size() < 3 || !ParseInt(args[2].c_str(), 1, 16, scale)) return Usage();
  if (command == "script" && args.size() == 3) return Script(display.get(), window, scale);
  if (command == "expect" && args.size() > 3 && (args.size() - 3) % 3 == 0) {
    std::vector<Check> checks;
    for (std::size_t i = 3; i < args.size(); i += 3) {
      Check check{};
      if (!ParseInt(args[i].c_str(), 0, kFrameWidth - 1, check.x) ||
          !ParseInt(args[i + 1].c_str(), 0, kFrameHeight - 1, check.y) ||
          !ParseInt(args[i + 2].c_str(), 0, 15, check.colour)) {
        return Usage();
      }
      checks.push_back(check);
    }
    return Expect(display.get(), window, scale, checks, timeout);
  }
  return Usage();
}

// pointer_latency: how long a desktop pointer move takes to show as the drawn cursor in a
// TESSERAL window, read back from the X server.
//
//   pointer_latency WID SCALE ROUNDS [PAUSE_MS]
//
// Each round warps the pointer onto a frame pixel of the launch screen's black background
// and times until the window shows the arrow's white inner pixel beside it. Interleaved, the
// time of one read of that pixel is measured as the baseline: the resolution of the
// measurement. Prints the median and the worst of both, in milliseconds and display frames.
// The rounds are 50 to 78 ms apart, or PAUSE_MS apart (more than a second: the window has
// gone idle before each move).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60.0;

bool IsWhite(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("  %-36s median %6.1f ms = %4.2f frames, worst %6.1f ms = %4.2f frames\n", what,
              median, median / kFrameMs, ms.back(), ms.back() / kFrameMs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: pointer_latency WID SCALE ROUNDS [PAUSE_MS]\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int scale = std::atoi(argv[2]);
  const int rounds = std::atoi(argv[3]);
  const int pauseMs = argc == 5 ? std::atoi(argv[4]) : 0;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || scale < 1 || rounds < 1) return 2;

  // Two places on the black background, within what one poll carries either way.
  const int spots[2][2] = {{200, 200}, {250, 230}};
  std::vector<double> latency;
  std::vector<double> baseline;
  for (int round = 0; round < rounds; ++round) {
    const int* spot = spots[round % 2];
    const int probeX = (spot[0] + 1) * scale;
    const int probeY = (spot[1] + 1) * scale;
    const Clock::time_point read = Clock::now();
    if (IsWhite(display, window, probeX, probeY)) return 1;  // the cursor is already there
    baseline.push_back(Ms(Clock::now() - read));

    XWarpPointer(display, None, window, 0, 0, 0, 0, spot[0] * scale + scale / 2,
                 spot[1] * scale + scale / 2);
    XFlush(display);
    const Clock::time_point moved = Clock::now();
    while (!IsWhite(display, window, probeX, probeY)) {
      if (Clock::now() - moved > std::chrono::seconds(2)) {
        std::fprintf(stderr, "pointer_latency: the cursor did not follow the pointer\n");
        return 1;
      }
    }
    latency.push_back(Ms(Clock::now() - moved));
    std::this_thread::sleep_for(
        std::chrono::milliseconds((pauseMs > 0 ? pauseMs : 50) + 7 * (round % 5)));
  }
  std::printf("Pointer move to drawn cursor in the window (scale %d), %d rounds%s:\n", scale,
              rounds, pauseMs > 0 ? ", each after the window went idle" : "");
  Report("pointer moved -> cursor shown:", latency);
  Report("one read of the pixel (baseline):", baseline);
  XCloseDisplay(display);
  return 0;
}

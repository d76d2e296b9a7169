// A 640x480 screen as `expect` lines of the headless script: one line per run of one colour
// in a row, so that a headless run can check every pixel against it.
#pragma once

#include <string>

namespace tesseral::testing {

// `colourAt(x, y)` gives the colour 0..15 of a pixel.
template <typename ColourAt>
std::string ExpectRuns(const ColourAt& colourAt) {
  std::string lines;
  for (int y = 0; y < 480; ++y) {
    int start = 0;
    for (int x = 1; x <= 640; ++x) {
      if (x < 640 && colourAt(x, y) == colourAt(start, y)) continue;
      lines += "expect " + std::to_string(start) + " " + std::to_string(y) + " " +
               std::to_string(x - 1) + " " + std::to_string(y) + " " +
               std::to_string(colourAt(start, y)) + "\n";
      start = x;
    }
  }
  return lines;
}

}  // namespace tesseral::testing

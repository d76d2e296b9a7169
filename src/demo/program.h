// The demo program: start-up, the loop between its screens, and the exit report.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"

namespace tesseral::demo {

// The five values of the exit report, in the order the report prints them.
struct Report {
  std::int16_t vpos = 0;
  std::int16_t hpos = 0;
  std::int16_t lButton = 0;
  std::int16_t rButton = 0;
  std::int16_t buttons = 0;
};

// "   vpos  0    hpos  0 lButton  0 rButton  0 buttons  0 " for all zeros.
std::string FormatReport(const Report& report);

// Runs the whole program on the host, from graphics mode to the printed report. Leaving by
// the host (HostClosed) ends it the same way as leaving from the launch screen.
void RunProgram(platform::Host& host);

}  // namespace tesseral::demo

// The demo program: start-up, the loop between its two screens, and the exit report.
#pragma once

#include <cstdint>
#include <string>

#include "tesseral/platform/host.h"

namespace tesseral::demo {

// The five values of the exit report, in the order the report prints them: the program's
// last view of the mouse when it ends (the cursor's top-left corner, as MouseY and MouseX,
// and LeftBtn and RightBtn) and its button state word (bit 0 left, bit 1 right). All 0 when
// the program ends before its first poll.
struct Report {
  std::int16_t vpos = 0;
  std::int16_t hpos = 0;
  std::int16_t lButton = 0;
  std::int16_t rButton = 0;
  std::int16_t buttons = 0;
};

// The program's own state, owned by RunProgram.
struct Demo {
  std::int16_t screen = 1;  // 1 launch screen, 2 menu screen, 0 the end
  Report report;
};

// "   vpos  0    hpos  0 lButton  0 rButton  0 buttons  0 " for all zeros.
std::string FormatReport(const Report& report);

// The menu screen: runs the main menu bar, then clears the screen to BackColor, shows the
// cursor and returns the bar's result, 1 (the launch screen).
std::int16_t MenuScreen();

// Runs the whole program on the host, from graphics mode to the printed report. Leaving by
// the host (HostClosed) ends it the same way as leaving from the launch screen.
void RunProgram(platform::Host& host);

}  // namespace tesseral::demo

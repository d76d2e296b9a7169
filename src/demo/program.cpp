#include "demo/program.h"

#include "core/toolkit.h"
#include "gfx/pixels.h"

namespace tesseral::demo {

namespace {

// A number as the console prints it: a blank or a minus sign, the digits, a blank.
std::string ConsoleNumber(std::int16_t value) {
  const int v = value;
  return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " ";
}

}  // namespace

std::string FormatReport(const Report& report) {
  return "   vpos " + ConsoleNumber(report.vpos) + "   hpos " + ConsoleNumber(report.hpos) +
         "lButton " + ConsoleNumber(report.lButton) + "rButton " + ConsoleNumber(report.rButton) +
         "buttons " + ConsoleNumber(report.buttons);
}

void RunProgram(platform::Host& host) {
  Toolkit toolkit(host);
  Report report;

  try {
    host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
    const std::int16_t backColor = 0;
    ClearScreen(backColor);
  } catch (const platform::HostClosed&) {
    // The host ended the session: leave exactly as from the launch screen.
  }

  host.SetDisplayMode(platform::DisplayMode::kText);
  host.PrintLine("Test of TESSERAL.QLB completed");
  host.PrintLine(FormatReport(report));
}

}  // namespace tesseral::demo

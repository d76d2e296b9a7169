#include "demo/program.h"

#include "demo/launch_screen.h"
#include "demo/main_menu.h"
#include "demo/number_text.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/mouse_shapes.h"

namespace tesseral::demo {

namespace {

constexpr std::int16_t kLaunchScreen = 1;
constexpr std::int16_t kMenuScreen = 2;
constexpr std::int16_t kEnd = 0;

// A number as the console prints it: a blank or a minus sign, the digits, a blank.
std::string ConsoleNumber(std::int16_t value) {
  return NumberText(value) + " ";
}

void SetUp(platform::Host& host) {
  const WidgetState& w = Widgets();
  host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  SetCursorShapeNumber(1);
  SetMouseShape(w.CursorShape);
  SetSchemeName("white");  // the scheme the bevel colours start in: nothing to apply
  SetBackColor(0);
  ClearScreen(w.BackColor);
}

void RunScreens(Demo& demo) {
  demo.screen = kLaunchScreen;
  while (demo.screen != kEnd) {
    if (demo.screen == kLaunchScreen) {
      demo.screen = LaunchScreen();
    } else if (demo.screen == kMenuScreen) {
      demo.screen = MenuScreen();
    }
  }
}

Report ReportOf(const WidgetState& w) {
  Report report;
  report.vpos = w.MouseY;
  report.hpos = w.MouseX;
  report.lButton = w.LeftBtn;
  report.rButton = w.RightBtn;
  report.buttons = static_cast<std::int16_t>((w.LeftBtn != 0 ? 1 : 0) | (w.RightBtn != 0 ? 2 : 0));
  return report;
}

}  // namespace

std::string FormatReport(const Report& report) {
  return "   vpos " + ConsoleNumber(report.vpos) + "   hpos " + ConsoleNumber(report.hpos) +
         "lButton " + ConsoleNumber(report.lButton) + "rButton " + ConsoleNumber(report.rButton) +
         "buttons " + ConsoleNumber(report.buttons);
}

std::int16_t MenuScreen() {
  const std::int16_t next = MainMenu();
  ClearScreen(Widgets().BackColor);
  ShowCursor();  // the clear wiped the cursor's picture: shown again, not hidden first
  return next;
}

void RunProgram(platform::Host& host) {
  Toolkit toolkit(host);
  Demo demo;
  try {
    SetUp(host);
    RunScreens(demo);
  } catch (const platform::HostClosed&) {
    // The host ended the session (its window closed, its script ran out): leave exactly as
    // from the launch screen.
  }
  demo.report = ReportOf(toolkit.widgets);
  // The mode switch clears the screen: the cursor is not hidden first.
  host.SetDisplayMode(platform::DisplayMode::kText);
  host.PrintLine("Test of TESSERAL.QLB completed");
  host.PrintLine(FormatReport(demo.report));
}

}  // namespace tesseral::demo

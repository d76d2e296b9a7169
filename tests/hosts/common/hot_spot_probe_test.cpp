#include "tesseral/hosts/common/hot_spot_probe.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tesseral/core/toolkit.h"
#include "tesseral/hosts/headless/headless_run.h"
#include "tesseral/hosts/memory/memory_host.h"
#include "tesseral/mouse/cursor.h"

namespace tesseral::hosts {
namespace {

TEST(ToolkitHotSpot, IsTheCurrentCursorsHotSpotAndNoneWithoutAToolkit) {
  EXPECT_EQ(ToolkitHotSpot(), std::nullopt);
  MemoryHost host;
  host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  {
    Toolkit toolkit(host);
    HideCursor();
    SetCursorShape(10, 10, 3, 7, ArrowPicture);
    MoveCursor(200, 100);
    EXPECT_EQ(ToolkitHotSpot(), (ScreenPoint{203, 107}));
  }
  EXPECT_EQ(ToolkitHotSpot(), std::nullopt);
}

// A program that waits for retraces before it has a toolkit: the script's goto cannot aim,
// and says so, instead of the probe failing inside the host.
TEST(ToolkitHotSpot, AGotoBeforeTheProgramHasAToolkitFailsWithAMessage) {
  std::ostringstream out, err;
  HeadlessOptions options;
  options.scriptPath = "early.script";
  const int status = RunScript(
      [](platform::Host& host) {
        for (;;) host.WaitRetrace();
      },
      "goto 10 10\n", options, out, err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), "early.script:1: goto: this host cannot see the cursor\n");
}

}  // namespace
}  // namespace tesseral::hosts

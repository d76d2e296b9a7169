// The template host as it stands, the starting point of a new host: it runs a program to its
// end, retracing on its own clock, and shows the frame the program drew.
#include <gtest/gtest.h>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/hosts/template/host_template.h"

namespace tesseral::hosts {
namespace {

TEST(TemplateHost, ShowsWhatTheProgramDrewAtItsRetraces) {
  std::vector<std::uint32_t> shown;
  const int status = RunInTemplate(
      [&](platform::Host& machine) {
        auto& host = static_cast<TemplateHost&>(machine);
        host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
        Toolkit toolkit(host);
        FillRect(100, 50, 139, 69, 4);
        for (int frame = 0; frame < 3; ++frame) host.WaitRetrace();
        shown = host.Shown();
      },
      TemplateOptions{});

  EXPECT_EQ(status, 0);
  ASSERT_EQ(shown.size(), 640u * 480u);
  EXPECT_EQ(shown[60 * 640 + 120], ArgbPalette()[4]) << "the box as drawn";
  EXPECT_EQ(shown[60 * 640 + 140], ArgbPalette()[0]) << "and nothing beside it";
}

}  // namespace
}  // namespace tesseral::hosts

#include "tesseral/core/toolkit.h"

#include <gtest/gtest.h>

#include <functional>

#include "tesseral/buttons/button_table.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/hosts/memory/memory_host.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/message_box.h"

namespace tesseral {
namespace {

// Operations of every layer, called with no toolkit: each throws NoToolkit, in a debug build
// and in a release build alike.
void ExpectEveryCallRefused(const char* when) {
  std::int16_t x = 0, y = 0, left = 0, right = 0;
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"PutPixel", [] { PutPixel(1, 1, 15); }},
      {"GetPixel", [] { GetPixel(1, 1); }},
      {"FillRect", [] { FillRect(0, 0, 639, 479, 4); }},
      {"DrawText", [] { DrawText("A", 0, 0, 15); }},
      {"DrawTextOpaque", [] { DrawTextOpaque("A", 0, 0, 15, 1); }},
      {"ShowCursor", [] { ShowCursor(); }},
      {"PollMouse", [&] { PollMouse(x, y, left, right); }},
      {"ButtonHit", [&] { ButtonHit(x, y, left, right); }},
      {"GetKey", [] { GetKey(); }},
      {"MsgBox", [] { MsgBox(15, 1, "Hello", "OK"); }},
  };
  for (const auto& [name, call] : calls) {
    EXPECT_THROW(call(), NoToolkit) << name << " " << when;
  }
}

TEST(Toolkit, CallsWithoutAToolkitThrowInEveryBuild) {
  ExpectEveryCallRefused("before any toolkit");
  {
    hosts::MemoryHost host;
    host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
    Toolkit toolkit(host);
    PutPixel(1, 1, 15);
    EXPECT_EQ(GetPixel(1, 1), 15);
  }
  ExpectEveryCallRefused("after the toolkit is gone");
}

}  // namespace
}  // namespace tesseral

namespace tesseral {
namespace {

// A program that never sets the display mode draws on the graphics screen every host shows;
// one that set it first keeps what it drew.
TEST(Toolkit, StartsTheGraphicsModeOnAHostInTextMode) {
  hosts::MemoryHost host;
  ASSERT_EQ(host.CurrentDisplayMode(), platform::DisplayMode::kText);
  {
    Toolkit toolkit(host);
    EXPECT_EQ(host.CurrentDisplayMode(), platform::DisplayMode::kGraphics640x480);
    PutPixel(5, 5, 12);
  }
  Toolkit again(host);
  EXPECT_EQ(GetPixel(5, 5), 12) << "a host already in the mode is left as it is";
}

}  // namespace
}  // namespace tesseral

#include "tesseral/core/toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/input_steps.h"
#include "support/keystrokes.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/hosts/memory/memory_host.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/choose_list.h"
#include "tesseral/widgets/menu_bar.h"
#include "tesseral/widgets/message_box.h"
#include "tesseral/widgets/text_box.h"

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

// Toolkits on hosts of their own, destroyed in every order: after each destruction the
// current toolkit is the newest one still alive, and none once all are gone. Putting back
// a toolkit that was already destroyed would leave the free functions on freed memory.
TEST(Toolkit, DestroyedInAnyOrderTheNewestLiveOneIsCurrent) {
  std::array<int, 3> order = {0, 1, 2};
  do {
    std::array<hosts::MemoryHost, 3> hosts;
    std::array<std::unique_ptr<Toolkit>, 3> toolkits;
    for (int i = 0; i < 3; ++i) {
      hosts[i].SetDisplayMode(platform::DisplayMode::kGraphics640x480);
      toolkits[i] = std::make_unique<Toolkit>(hosts[i]);
    }
    std::string when = "destroyed in the order";
    for (int gone : order) {
      toolkits[gone].reset();
      when += ' ';  // not " " + ...: GCC 12 finds a false overlap there (-Wrestrict)
      when += std::to_string(gone);
      int newest = -1;
      for (int i = 0; i < 3; ++i) {
        if (toolkits[i]) newest = i;
      }
      if (newest < 0) {
        ExpectEveryCallRefused(when.c_str());
        continue;
      }
      ASSERT_EQ(&Current(), toolkits[newest].get()) << when;
      // The free functions reach the current toolkit's own machine.
      PutPixel(3, 3, static_cast<std::int16_t>(newest + 1));
      EXPECT_EQ(hosts[newest].Vga().PixelAt(3, 3), newest + 1) << when;
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

// A frame hook that destroys the toolkit while a dialog waits for input: the dialog ends
// with NoToolkit at that retrace, touches nothing of the toolkit (the sanitizer build would
// see it), and the host takes a fresh toolkit afterwards.
TEST(Toolkit, DestroyedWhileADialogRunsTheDialogEnds) {
  const std::pair<const char*, std::function<void()>> dialogs[] = {
      {"MsgBox", [] { MsgBox(15, 1, "Hello", "OK"); }},
      {"AskBox", [] { AskBox(15, 1, "Sure?", "Yes", "No"); }},
      {"ChooseList", [] { ChooseList("Colorselect", 1); }},
      {"TextBox", [] { TextBox("one\ntwo\nthree"); }},
      {"RunMenuBar", [] { RunMenuBar("Main", [](std::int16_t) { return BarAction::kStay; }); }},
  };
  for (const auto& [name, dialog] : dialogs) {
    for (std::uint64_t frame : {1, 2, 3, 40}) {
      hosts::MemoryHost host;
      host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
      auto toolkit = std::make_unique<Toolkit>(host);
      DefaultCursor();
      host.SetFrameHook([&](hosts::MemoryHost& h) {
        // Input stays queued for the dialog, so it is waiting, not leaving, when it goes.
        if (h.Frames() == 1) h.Input().Key(testing::key::kX);
        if (h.Frames() == frame) toolkit.reset();
      });
      EXPECT_THROW(dialog(), NoToolkit) << name << " at frame " << frame;
      EXPECT_FALSE(toolkit) << name << " at frame " << frame;
      EXPECT_FALSE(HasToolkit());
      host.SetFrameHook(nullptr);
      Toolkit fresh(host);
      PutPixel(5, 5, 14);
      EXPECT_EQ(host.Vga().PixelAt(5, 5), 14) << name;
    }
  }
}

// What one thread's program leaves: a message box opened, answered with Enter, then a
// drawing, on a host and toolkit of the thread's own.
std::vector<std::uint8_t> RunOwnProgram(int colour) {
  hosts::MemoryHost host;
  host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  Toolkit toolkit(host);
  testing::InputSteps steps(host);
  steps.Polls(3).Key(testing::key::kEnter);
  DefaultCursor();
  for (int round = 0; round < 3; ++round) {
    MsgBox(static_cast<std::int16_t>(colour), 1, "Each its own", "OK");
    steps.Polls(2).Key(testing::key::kEnter);
  }
  FillRect(10, 10, 100, 50, static_cast<std::int16_t>(colour));
  DrawText("thread", 20, 20, 15);
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      pixels.push_back(static_cast<std::uint8_t>(host.Vga().PixelAt(x, y)));
    }
  }
  return pixels;
}

// Each thread has its own current toolkit: threads running programs side by side each get
// what the same program gets alone, and a thread that made none is refused with NoToolkit
// while the others' toolkits live, however long they run.
TEST(Toolkit, EachThreadHasItsOwnCurrentToolkit) {
  const std::vector<std::uint8_t> alone[] = {RunOwnProgram(4), RunOwnProgram(2)};
  constexpr int kThreads = 4;
  std::vector<std::vector<std::uint8_t>> got(kThreads);
  std::barrier start(kThreads + 1);
  std::atomic<int> refused = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      got[i] = RunOwnProgram(i % 2 == 0 ? 4 : 2);
    });
  }
  std::thread without([&] {
    start.arrive_and_wait();
    for (int i = 0; i < 200; ++i) {
      try {
        PutPixel(1, 1, 15);
      } catch (const NoToolkit&) {
        ++refused;
      }
    }
  });
  for (auto& t : threads) t.join();
  without.join();
  for (int i = 0; i < kThreads; ++i) EXPECT_TRUE(got[i] == alone[i % 2]) << "thread " << i;
  EXPECT_EQ(refused, 200);
  EXPECT_FALSE(HasToolkit());
}

// A toolkit belongs to the thread that made it: destroying it on another stops the program
// with a message saying so, instead of leaving either thread's list wrong.
TEST(ToolkitDeathTest, DestroyedOnAnotherThreadStopsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        hosts::MemoryHost host;
        auto toolkit = std::make_unique<Toolkit>(host);
        std::thread([&] { toolkit.reset(); }).join();
      },
      "destroyed on a thread other than the one that created it");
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

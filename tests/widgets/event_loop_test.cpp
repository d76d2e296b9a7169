#include "tesseral/widgets/event_loop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/dialog_fixture.h"
#include "support/keystrokes.h"
#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/mouse/poll_hook.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/key_codes.h"
#include "tesseral/widgets/menus.h"
#include "tesseral/widgets/message_box.h"
#include "tesseral/widgets/records.h"

namespace tesseral {
namespace {

using platform::KeyStroke;
using testing::DialogTest;

using namespace testing::key;

// A program's screen: a bar (eXit, Say), a text button of its own, and a status line that
// the idle hook keeps up to date with the number of polls.
class EventLoopTest : public DialogTest {
 protected:
  EventLoopTest() {
    ClearScreen(3);
    MenuDefinition bar{
        .name = "Bar", .labels = {" eXit", " Say"}, .x1 = 1, .y1 = 1, .x2 = 638, .y2 = 12};
    barHeader = PlaceMenu(bar);
    EXPECT_EQ(barHeader, 1) << "the first free records";
    EXPECT_TRUE(AddMenu(bar));
    own = TakeRecords(1).first;
    SetBtn(own, 500, 400, 600, 430, 0, 7, "Count");
    RegisterBtn(own, ButtonKind::kText);
    DrawButton(own);
    loop.menuBar = "Bar";
    loop.onIdle = [this] {
      ++polls;
      DrawTextBeneathCursor(std::to_string(polls), 8, 460, 15, 3);
    };
    loop.onButton = [this](std::int16_t record) {
      const std::string_view label = BtnLabel(Widgets().Btns[record]);
      if (label == " eXit") return BarAction::kLeave;
      if (label == " Say") MsgBox(15, 1, "Hello", "OK");
      if (record == own) ++presses;
      return BarAction::kStay;
    };
  }

  bool StatusShows(int n) const { return ShowsText(std::to_string(n), 8, 460, 15, 3); }

  EventLoop loop;
  std::int16_t barHeader = 0;
  std::int16_t own = 0;
  int polls = 0;
  int presses = 0;
};

TEST_F(EventLoopTest, TheIdleHookRunsUnderAMessageBox) {
  int seen = 0;
  Key(kAltS);
  WaitFor([this] { return Slot(140).kind == 't'; }, "the message box");
  // Reads the count when the box is already open; read outside a step, it would still be 0.
  Then([&] { seen = polls; });
  Polls(5);
  Then([&] {
    EXPECT_GE(polls, seen + 5) << "every poll of the box called the hook";
    EXPECT_TRUE(StatusShows(polls)) << "and the status line is drawn under the box";
    EXPECT_EQ(Slot(140).kind, 't') << "the box is still open";
  });
  Key(kEnter);
  WaitFor([this] { return Slot(140).kind == 0; }, "the box closed");
  Click(550, 415).Settle();
  Then([&] { EXPECT_EQ(presses, 1) << "the program's own button, once a press"; });
  Key(kAltX);
  Run([&] { RunEventLoop(loop); });
  EXPECT_EQ(presses, 1);
  // SetPollHook returns the hook it replaces, so an empty result means that the loop left none
  // behind.
  EXPECT_FALSE(SetPollHook({})) << "the loop's hook is gone";
  EXPECT_EQ(Slot(barHeader + 1).kind, 0) << "the bar's items deleted";
  EXPECT_EQ(Slot(own).kind, 't') << "the program's button stays";
}

TEST_F(EventLoopTest, TimersRunEveryNRetracesAlsoUnderADialog) {
  int ticks = 0;
  std::uint64_t start = 0;
  loop.timers.push_back({.retraces = 10, .action = [&] { ++ticks; }});
  Then([&] { start = RetraceCount(); });
  Key(kAltS);
  Wait(100);
  Then([&] { EXPECT_EQ(Slot(140).kind, 't'); });
  Key(kEnter);
  Wait(40);
  Key(kAltX);
  Run([&] { RunEventLoop(loop); });
  // The expected count comes from the retraces that really passed. One tick either way is allowed,
  // since the start can fall anywhere within a period of ten.
  const auto expected = static_cast<int>((RetraceCount() - start) / 10);
  EXPECT_GE(ticks, expected - 1);
  EXPECT_LE(ticks, expected + 1);
}

// Over a long run, a timer of N retraces runs at the end of the first poll at or after each
// multiple of N since the loop began, odd N included: so N apart on the whole, no drift.
TEST_F(EventLoopTest, TimersOfAnyNumberOfRetracesKeepTheirPace) {
  for (const int every : {1, 2, 3, 7, 60}) {
    SCOPED_TRACE("every " + std::to_string(every) + " retraces");
    std::vector<std::uint64_t> runs;  // retraces since the loop began, at each run
    std::uint64_t start = 0;
    std::uint64_t lastPoll = 0;
    EventLoop timed;
    timed.onKey = [](std::int16_t key) {
      return key == keys::kEscape ? BarAction::kLeave : BarAction::kStay;
    };
    timed.onIdle = [&] { lastPoll = RetraceCount() - start; };
    timed.timers.push_back(
        {.retraces = every, .action = [&] { runs.push_back(RetraceCount() - start); }});
    Wait(1000);
    Key(kEscape);
    start = RetraceCount();
    Run([&] { RunEventLoop(timed); });
    ASSERT_GE(lastPoll, 1000u);
    std::vector<std::uint64_t> expected;
    for (std::uint64_t due = static_cast<std::uint64_t>(every); due <= lastPoll; due += every) {
      expected.push_back(due + due % 2);  // polls end at even counts
    }
    EXPECT_EQ(runs.size(), lastPoll / static_cast<std::uint64_t>(every));
    EXPECT_EQ(runs, expected);
  }
}

// A timer's own dialog holds up the hook: the runs missed meanwhile are made up by one, and
// the timer goes on at its pace from the loop's start.
TEST_F(EventLoopTest, RunsMissedUnderATimersOwnDialogAreMadeUpOnce) {
  std::vector<std::uint64_t> runs;
  std::uint64_t start = 0;
  loop.timers.push_back({.retraces = 7, .action = [&] {
                           runs.push_back(RetraceCount() - start);
                           if (runs.size() == 1) MsgBox(15, 1, "Held", "OK");
                         }});
  WaitFor([this] { return Slot(140).kind == 't'; }, "the timer's message box");
  Wait(60);
  Key(kEnter);
  WaitFor([this] { return Slot(140).kind == 0; }, "the box closed");
  Wait(40);
  Key(kAltX);
  start = RetraceCount();
  Run([&] { RunEventLoop(loop); });
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs[0], 8u);
  EXPECT_GE(runs[1], 70u) << "nothing ran while the box was open";
  EXPECT_LE(std::count(runs.begin(), runs.end(), runs[1]), 2)
      << "one run for those missed, and at most the one due in that poll";
  for (std::size_t i = 1; i < runs.size(); ++i) {
    if (runs[i] == runs[1]) continue;
    const std::uint64_t due = runs[i] - runs[i] % 7;
    EXPECT_EQ(runs[i], due + due % 2) << "at the end of the poll of a multiple of 7";
    EXPECT_LT(runs[i - 1], runs[i]);
  }
}

// A person's notes: two rows of the program's list, the pointer left at (400, 400) over the
// list's paper, Delete and Enter (the question's Delete), and the pointer moved on. The
// program redraws its list inside a CursorHidden scope and deletes the row gone there.
TEST_F(EventLoopTest, ARowDeletedInsideAScopeLeavesNoCursorPictureWhereThePointerWas) {
  int rows = 2;
  const RecordRange list = TakeRecords(2);
  const auto drawList = [&] {
    const CursorHidden hidden;
    FillRect(8, 42, 631, 420, 3);
    for (int row = 0; row < 2; ++row) {
      const auto record = static_cast<std::int16_t>(list.first + row);
      const auto y = static_cast<std::int16_t>(44 + 15 * row);
      if (row >= rows) {
        DeleteButton(record);
        continue;
      }
      SetBtn(record, 16, y, 280, static_cast<std::int16_t>(y + 12), 0, 7, "a note");
      RegisterBtn(record, ButtonKind::kMenuItem);
      PaintButtonNormal(record);
    }
  };
  drawList();
  loop.onKey = [&](std::int16_t key) {
    if (key == keys::kDelete && AskBox(0, 7, "Delete it?", "Delete", "Keep") == "Delete") {
      --rows;
      drawList();
    }
    return BarAction::kStay;
  };
  Goto(400, 400);
  Key(kDelete);
  WaitFor([this] { return Slot(140).kind == 't'; }, "the question");
  Key(kEnter);
  WaitFor([this] { return Slot(140).kind == 0; }, "the question answered");
  Settle();
  Goto(500, 300);
  Settle();
  Then([&] {
    EXPECT_EQ(Slot(list.first + 1).kind, 0) << "the second row deleted";
    EXPECT_TRUE(RectIs(398, 398, 412, 412, 3)) << "the list's paper where the pointer was";
    EXPECT_EQ(Pixel(500, 300), 8) << "the cursor where it went";
  });
  Key(kAltX);
  Run([&] { RunEventLoop(loop); });
}

TEST_F(EventLoopTest, KeysTheBarDoesNotTakeGoToTheProgram) {
  std::vector<int> keys;
  loop.onKey = [&](std::int16_t key) {
    keys.push_back(key);
    return key == 'q' ? BarAction::kLeave : BarAction::kStay;
  };
  Key(kLetterA);
  Key(kRight);  // the bar's: selects eXit
  Key(kHome);
  Key(kLetterQ);
  Run([&] { RunEventLoop(loop); });
  EXPECT_EQ(keys, (std::vector<int>{keys::kA, keys::kHome, keys::kQ}));
}

TEST_F(EventLoopTest, AnEndingSessionPutsBackTheHookOfBefore) {
  int before = 0;
  SetPollHook([&] { ++before; });
  // Twenty frames later the host closes and throws out of the loop, so the old hook has to be put
  // back while the exception passes through.
  host.SetFrameLimit(host.Frames() + 20);
  EXPECT_THROW(RunEventLoop(loop), platform::HostClosed);
  EXPECT_GT(polls, 0);
  EXPECT_EQ(before, 0) << "the loop's hook ran instead";
  const PollHook restored = SetPollHook({});
  ASSERT_TRUE(restored);
  // Calling it shows that it is the very hook set above, not just some hook.
  restored();
  EXPECT_EQ(before, 1);
}

}  // namespace
}  // namespace tesseral

#include "tesseral/widgets/event_loop.h"

#include <string>
#include <vector>

#include "support/dialog_fixture.h"
#include "support/keystrokes.h"
#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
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
  const auto expected = static_cast<int>((RetraceCount() - start) / 10);
  EXPECT_GE(ticks, expected - 1);
  EXPECT_LE(ticks, expected + 1);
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
  host.SetFrameLimit(host.Frames() + 20);
  EXPECT_THROW(RunEventLoop(loop), platform::HostClosed);
  EXPECT_GT(polls, 0);
  EXPECT_EQ(before, 0) << "the loop's hook ran instead";
  const PollHook restored = SetPollHook({});
  ASSERT_TRUE(restored);
  restored();
  EXPECT_EQ(before, 1);
}

}  // namespace
}  // namespace tesseral

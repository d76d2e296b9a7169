// The application layer's lifetimes: toolkits made and ended from hooks, handlers that change
// their own loop, widgets opened from hooks and ended by exceptions. Each case ends with the
// state a person would find: the dialog ended as documented, the button table, the records
// and the screen as they were before the widget opened.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "support/dialog_fixture.h"
#include "support/keystrokes.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/mouse/poll_hook.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/choose_list.h"
#include "tesseral/widgets/drop_down.h"
#include "tesseral/widgets/event_loop.h"
#include "tesseral/widgets/form.h"
#include "tesseral/widgets/menus.h"
#include "tesseral/widgets/message_box.h"
#include "tesseral/widgets/records.h"
#include "tesseral/widgets/text_box.h"

namespace tesseral {
namespace {

using namespace testing::key;


// What a widget must leave as it found: every slot, every record claim, every plane.
struct Snapshot {
  std::vector<std::tuple<int, int, int, int, int>> slots;
  std::vector<std::tuple<int, int, std::string>> claims;
  std::vector<std::vector<std::uint8_t>> planes;

  static Snapshot Of(const Toolkit& toolkit, hosts::MemoryHost& host) {
    Snapshot s;
    for (const ButtonSlot& b : toolkit.buttons)
      s.slots.emplace_back(b.kind, b.x1, b.y1, b.x2, b.y2);
    for (const RecordClaim& c : toolkit.widgets.claims)
      s.claims.emplace_back(c.first, c.last, c.owner);
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      const auto& plane = host.Vga().PlaneData(p);
      s.planes.emplace_back(plane.begin(), plane.end());
    }
    return s;
  }
  bool operator==(const Snapshot&) const = default;
};

// A small form: a text field and an OK button (records 138..139 when nothing else is taken).
struct SmallForm {
  Form form{Rect{100, 150, 400, 300}, "Small"};
  SmallForm() {
    form.AddTextField(150, 190, 20, "text");
    form.AddButtons(150, 260, {"OK"});
  }
};

// A program's bar of its own, placed in the first free records.
void AddBar() {
  MenuDefinition bar{
      .name = "Bar", .labels = {" eXit", " Say"}, .x1 = 1, .y1 = 1, .x2 = 638, .y2 = 12};
  PlaceMenu(bar);
  ASSERT_TRUE(AddMenu(bar));
}

// A host with a toolkit the test may end at any moment.
class OwnedToolkitTest : public ::testing::Test {
 protected:
  OwnedToolkitTest() {
    host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
    host.SetFrameLimit(20000);
    toolkit = std::make_unique<Toolkit>(host);
    ClearScreen(3);
    SetBackColor(3);
    DefaultCursor();
  }

  hosts::MemoryHost host;
  std::unique_ptr<Toolkit> toolkit;
};

// Ending the toolkit from any handler of the loop, or from a hook under a form, ends the
// running dialog with NoToolkit; nothing touches the freed toolkit afterwards (the sanitizer
// build would see it).
TEST_F(OwnedToolkitTest, EndedFromAHandlerTheDialogEndsWithNoToolkit) {
  struct Case {
    const char* who;
    std::function<void(EventLoop&, std::function<void()>)> arm;
  };
  const Case cases[] = {
      {"onIdle", [](EventLoop& l, std::function<void()> end) { l.onIdle = end; }},
      {"a timer",
       [](EventLoop& l, std::function<void()> end) {
         l.timers = {{1, end}};
       }},
      {"onKey",
       [](EventLoop& l, std::function<void()> end) {
         l.onKey = [end](std::int16_t) {
           end();
           return BarAction::kStay;
         };
       }},
      {"onButton of a bar item",
       [](EventLoop& l, std::function<void()> end) {
         l.onButton = [end](std::int16_t) {
           end();
           return BarAction::kStay;
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    hosts::MemoryHost own;
    own.SetFrameLimit(20000);
    auto ownToolkit = std::make_unique<Toolkit>(own);
    DefaultCursor();
    AddBar();
    EventLoop loop;
    loop.menuBar = "Bar";
    c.arm(loop, [&] { ownToolkit.reset(); });
    // A key for onKey; Right selects the bar's first item and Enter activates it.
    own.Input().Key(kX);
    own.Input().Key(kRight);
    own.Input().Key(kEnter);
    EXPECT_THROW(RunEventLoop(loop), NoToolkit);
    EXPECT_FALSE(ownToolkit);
    EXPECT_EQ(&Current(), toolkit.get()) << "the fixture's toolkit is current again";
  }
  // A form under a poll hook of the program's.
  SmallForm small;
  SetPollHook([this] { toolkit.reset(); });
  EXPECT_THROW(small.form.Run(), NoToolkit);
  EXPECT_FALSE(HasToolkit());
}

// Ended from the host's frame hook while a form or the loop waits: NoToolkit, not
// std::terminate from a clean-up's destructor.
TEST_F(OwnedToolkitTest, EndedFromTheFrameHookAFormOrLoopEndsWithNoToolkit) {
  const std::pair<const char*, std::function<void()>> dialogs[] = {
      {"Form", [] { SmallForm().form.Run(); }},
      {"RunEventLoop with a bar and a timer",
       [] {
         AddBar();
         EventLoop loop;
         loop.menuBar = "Bar";
         loop.timers = {{3, [] {}}};
         RunEventLoop(loop);
       }},
  };
  for (const auto& [name, dialog] : dialogs) {
    for (std::uint64_t frame : {1, 2, 3, 40}) {
      SCOPED_TRACE(std::string(name) + " at frame " + std::to_string(frame));
      const std::uint64_t start = host.Frames();
      host.SetFrameHook([&, frame, start](hosts::MemoryHost& h) {
        if (h.Frames() - start == frame) toolkit.reset();
      });
      EXPECT_THROW(dialog(), NoToolkit);
      EXPECT_FALSE(HasToolkit());
      host.SetFrameHook(nullptr);
      toolkit = std::make_unique<Toolkit>(host);
      DefaultCursor();
    }
  }
}

// A running dialog belongs to the toolkit it started on: another toolkit on the same thread,
// made or ended from the frame hook, neither receives its clean-up nor takes over its run.
TEST_F(OwnedToolkitTest, AFormBelongsToTheToolkitItStartedOn) {
  {
    SCOPED_TRACE("the inner toolkit ended while its form runs");
    const RecordRange outerRecords = TakeRecords(10, "the outer program", RecordsFrom::kHigh);
    ASSERT_EQ(outerRecords.last, 139);
    const Snapshot outer = Snapshot::Of(*toolkit, host);
    hosts::MemoryHost innerHost;
    innerHost.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
    auto inner = std::make_unique<Toolkit>(innerHost);
    DefaultCursor();
    innerHost.SetFrameHook([&](hosts::MemoryHost& h) {
      if (h.Frames() == 5) inner.reset();
    });
    EXPECT_THROW(SmallForm().form.Run(), NoToolkit);
    ASSERT_EQ(&Current(), toolkit.get());
    EXPECT_TRUE(Snapshot::Of(*toolkit, host) == outer) << "the outer keeps its 10 records";
    EXPECT_EQ(RecordUser(138), "the outer program");
    ReleaseRecords(outerRecords);
  }
  {
    SCOPED_TRACE("a toolkit made while a form runs");
    const Snapshot before = Snapshot::Of(*toolkit, host);
    hosts::MemoryHost otherHost;
    otherHost.SetFrameLimit(2000);
    std::unique_ptr<Toolkit> other;
    host.SetFrameHook([&](hosts::MemoryHost& h) {
      if (h.Frames() == 5) other = std::make_unique<Toolkit>(otherHost);
    });
    EXPECT_THROW(SmallForm().form.Run(), NoToolkit);
    host.SetFrameHook(nullptr);
    ASSERT_TRUE(other);
    EXPECT_EQ(&Current(), other.get());
    EXPECT_TRUE(other->widgets.claims.empty()) << "nothing of the form in the new toolkit";
    EXPECT_EQ(other->buttons[139].kind, 0);
    EXPECT_EQ(otherHost.Frames(), 0u) << "the form never waited on the other host";
    other.reset();
    EXPECT_TRUE(Snapshot::Of(*toolkit, host) == before)
        << "the form closed on its own toolkit: no slots, no records, the screen put back";
  }
}

// Handlers and hooks as a person writes them, on a screen with a form or a loop running.
class HandlerTest : public testing::DialogTest {
 protected:
  HandlerTest() {
    ClearScreen(3);
    SetBackColor(3);
    MoveCursor(600, 440);
  }
  Snapshot Now() {
    HideCursor();
    Snapshot s = Snapshot::Of(toolkit, host);
    ShowCursor();
    return s;
  }
};

// Timers that change the loop's timers: the change takes effect at once and safely, and a
// removed timer is never called again.
TEST_F(HandlerTest, TimersMayChangeTheLoopsTimers) {
  EventLoop loop;
  int adder = 0, added = 0, cleared = 0, removed = 0, replaced = 0;
  loop.onKey = [](std::int16_t key) { return key == 'q' ? BarAction::kLeave : BarAction::kStay; };
  loop.timers = {
      {1,
       [&] {
         if (adder++ == 0) {
           for (int k = 0; k < 40; ++k) loop.timers.push_back({2, [&] { ++added; }});
         }
       }},
  };
  Polls(10).Key(kQ);
  Run([&] { RunEventLoop(loop); });
  EXPECT_GE(adder, 5);
  EXPECT_GE(added, 40 * 3) << "each added timer runs from the next polls";

  loop.timers = {{2,
                  [&] {
                    ++cleared;
                    loop.timers.clear();
                  }},
                 {2, [&] { ++removed; }}};
  Polls(10).Key(kQ);
  Run([&] { RunEventLoop(loop); });
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(removed, 0) << "removed before its turn";

  // onIdle replacing itself: the old handler's captures stay alive until it returns.
  auto text = std::make_shared<std::string>("first");
  loop.onIdle = [&, text] {
    loop.onIdle = [&] { ++replaced; };
    EXPECT_EQ(*text, "first");
  };
  text.reset();
  Polls(5).Key(kQ);
  Run([&] { RunEventLoop(loop); });
  EXPECT_GE(replaced, 3);
}

// The same form run again while it runs (from its idle hook, after a control was added) is
// refused with the reason; the running one ends as usual and puts back what it covered.
TEST_F(HandlerTest, AFormAlreadyRunningRefusesToRunAgain) {
  const Snapshot before = Now();
  SmallForm small;
  FormResult again;
  bool tried = false;
  SetPollHook([&] {
    if (tried) return;
    tried = true;
    small.form.AddTextField(150, 220, 10, "added");
    again = small.form.Run();
  });
  FormResult result;
  Polls(3).Key(kEnter);
  Run([&] { result = small.form.Run(); });
  SetPollHook({});
  EXPECT_TRUE(tried);
  EXPECT_FALSE(again.outcome);
  EXPECT_EQ(again.outcome.Reason(), "the form is already running");
  EXPECT_EQ(result.label, "OK");
  EXPECT_EQ(result.values.size(), 3u) << "the control added meanwhile keeps its value";
  EXPECT_TRUE(Now() == before);
}

// An exception through any widget (from the poll hook, or a loop's own handler) leaves the
// button table, the records and the screen as they were before the widget opened. The bars
// leave their painting as a normal close does, so for them the table and records are checked.
TEST_F(HandlerTest, AnExceptionThroughAWidgetLeavesWhatWasBefore) {
  AddBar();
  PaintBusy(0, 0, 639, 479);
  struct Case {
    const char* name;
    std::function<void()> open;
    bool screenBack;
  };
  const Case cases[] = {
      {"Form", [] { SmallForm().form.Run(); }, true},
      {"MsgBox", [] { MsgBox(15, 1, "Hello", "OK"); }, true},
      {"AskBox", [] { AskBox(15, 1, "Sure?", "Yes", "No"); }, true},
      {"ChooseList", [] { ChooseList("Colorselect", 1, Underneath::kRestored); }, true},
      {"TextBox", [] { TextBox("one\ntwo", Underneath::kRestored); }, true},
      {"RunDropDown",
       [] { RunDropDown("Colorselect", OutsideClick::kIgnored, Underneath::kRestored); }, true},
      {"RunMenuBar", [] { RunMenuBar("Bar", [](std::int16_t) { return BarAction::kStay; }); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Snapshot before = Now();
    int polls = 0;
    SetPollHook([&] {
      if (++polls == 3) throw std::runtime_error("from the hook");
    });
    EXPECT_THROW(c.open(), std::runtime_error);
    SetPollHook({});
    const Snapshot after = Now();
    EXPECT_EQ(after.slots, before.slots);
    EXPECT_EQ(after.claims, before.claims);
    if (c.screenBack) {
      EXPECT_TRUE(after.planes == before.planes) << "the screen put back";
    }
  }
  // Thrown by the loop's own idle handler, whose hook the loop set.
  const Snapshot before = Now();
  EventLoop loop{.menuBar = "Bar"};
  loop.onIdle = [] { throw std::runtime_error("from onIdle"); };
  EXPECT_THROW(RunEventLoop(loop), std::runtime_error);
  EXPECT_EQ(Now().slots, before.slots) << "the bar's slots gone";
  EXPECT_FALSE(SetPollHook({})) << "the hook of before is back";
}

// A form opened over another form, from a timer of the loop beneath or the outer form's poll
// hook, wins the clicks on it: a person clicks what is drawn on top.
TEST_F(HandlerTest, AFormOverAFormWinsItsClicks) {
  SmallForm outer;
  Form inner(Rect{160, 180, 310, 240}, "Inner");
  inner.AddButtons(170, 195, {"Back", "InnerOK"});
  FormResult innerResult;
  bool opened = false;
  SetPollHook([&] {
    if (opened) return;
    opened = true;
    innerResult = inner.Run();
  });
  FormResult outerResult;
  // (250, 200) lies on the inner's InnerOK and on the outer's text field beneath it.
  Polls(3).Click(250, 200).Settle().Key(kEnter);
  Run([&] { outerResult = outer.form.Run(); });
  SetPollHook({});
  EXPECT_EQ(innerResult.label, "InnerOK") << "the click went to the form on top";
  EXPECT_EQ(outerResult.label, "OK");
}

// A widget opened over the same widget (from a hook) takes the same fixed slots: closing it
// gives the one beneath its slots back, so a click on it still lands.
TEST_F(HandlerTest, ABoxOverTheSameBoxLeavesTheOneBeneathWorking) {
  const Snapshot before = Now();
  bool opened = false;
  std::string inner;
  SetPollHook([&] {
    if (opened) return;
    opened = true;
    inner = AskBox(15, 1, "Inner?", "Yes", "No");
  });
  std::string outer;
  // The outer box's " No" lies where the inner's does: after Enter closes the inner, the
  // click is the outer's.
  Polls(3).Key(kEnter).Settle().Then(
      [&] { EXPECT_EQ(Slot(141).kind, 't') << "the outer box's second button is defined again"; });
  Click(340, 258).Settle();
  Run([&] { outer = AskBox(15, 1, "Outer?", "Yes", " No"); });
  SetPollHook({});
  EXPECT_EQ(inner, "Yes");
  EXPECT_EQ(outer, " No");
  EXPECT_TRUE(Now() == before);
}

// A loop run from a handler of a loop with the same bar: leaving the inner loop leaves the
// outer's bar working, its slots as they were.
TEST_F(HandlerTest, ANestedLoopWithTheSameBarLeavesTheOuterBar) {
  AddBar();
  EventLoop loop{.menuBar = "Bar"};
  std::vector<std::tuple<int, int, int, int, int>> outerSlots;
  int depth = 0;
  loop.onKey = [&](std::int16_t key) {
    if (key == 'n' && depth == 0) {
      outerSlots = Now().slots;
      ++depth;
      RunEventLoop(loop);
      --depth;
      EXPECT_EQ(Now().slots, outerSlots) << "the outer bar's slots are back";
      return BarAction::kStay;
    }
    return key == 'q' ? BarAction::kLeave : BarAction::kStay;
  };
  int says = 0;
  loop.onButton = [&](std::int16_t record) {
    if (BtnLabel(Widgets().Btns[record]) == " Say") ++says;
    return BarAction::kStay;
  };
  Polls(2).Key(kN).Polls(2).Key(kQ).Polls(2);
  // The outer bar still takes a click on " Say" (x 57..105): select, then activate.
  Click(80, 6).Settle().Click(80, 6).Settle().Key(kQ);
  Run([&] { RunEventLoop(loop); });
  EXPECT_EQ(says, 1);
}

}  // namespace
}  // namespace tesseral

// A program's own menu bar with a drop-down, run through the front door alone.
#include <gtest/gtest.h>

#include <tesseral/tesseral.h>

#include <string>
#include <vector>

#include "support/dialog_fixture.h"
#include "support/keystrokes.h"

namespace tesseral {
namespace {

using platform::KeyStroke;
using testing::DialogTest;
namespace key = testing::key;

// Items take the records right after their menu's header in label order, so header 60 gives 61 to
// 63 and header 70 gives 71 to 73. Reordering the labels in the constructor means reordering these
// too.
constexpr int kExit = 61, kFile = 62, kHelp = 63;
constexpr int kOpen = 71, kSave = 72, kClose = 73;
constexpr int kFileMiddle = 81;  // " File" spans x 57 to 105

class MenuBarTest : public DialogTest {
 protected:
  // The drop-down hangs from record kFile, which is an item of the bar, so the two definitions
  // depend on each other's numbers. The bar's items start at x 9 and are 8 pixels a character plus
  // 8 wide: " eXit" 9 to 57, " File" 57 to 105, " Help" 105 to 153.
  MenuBarTest() {
    MenuDefinition bar;
    bar.name = "Bar";
    bar.header = 60;
    bar.labels = {" eXit", " File", " Help"};
    bar.x1 = 1, bar.y1 = 1, bar.x2 = 638, bar.y2 = 12;
    MenuDefinition file;
    file.name = "File";
    file.header = 70;
    file.labels = {" Open", " Save", " Close"};
    file.layout = MenuLayout::kDropDown;
    file.below = kFile;
    file.width = 100;
    EXPECT_TRUE(AddMenu(bar));
    EXPECT_TRUE(AddMenu(file));
  }

  // Runs the bar: " eXit" leaves, " File" drops its menu down, " Help" is only counted.
  void RunBar(OutsideClick outside = OutsideClick::kCloses) {
    // The clicks, keys and checks that a test queues beforehand are played while this runs, so a
    // test calls RunBar after its script and compares the two vectors afterwards.
    Run([&] {
      RunMenuBar("Bar", [&](std::int16_t item) {
        activated.push_back(item);
        if (item == kExit) return BarAction::kLeave;
        if (item == kFile) {
          const DropDown menu = RunDropDown("File", outside);
          chosen.push_back(menu.chosen);
          CloseDropDown(menu);
        }
        return BarAction::kStay;
      });
    });
  }

  // A pressed menu item shows its label colour (1) where the label leaves the face free.
  bool Pressed(int item) const {
    // For " File" the probe is (102, 6): its five characters start at x 58 and end at 97, so the
    // pixel shows the face and not a letter.
    const BtnRec& r = toolkit.widgets.Btns[static_cast<std::size_t>(item)];
    return Seen(r.x2 - 3, r.y1 + 5) == 1;
  }

  std::vector<int> activated;
  // One entry for each time the drop-down closed, 0 when nothing was chosen; it stays empty if "
  // File" was never activated.
  std::vector<int> chosen;
};

TEST_F(MenuBarTest, AClickSelectsASecondOpensAndTheDropDownChoosesByClick) {
  Click(kFileMiddle, 6);
  Settle();
  Then([&] {
    EXPECT_TRUE(Pressed(kFile));
    EXPECT_TRUE(activated.empty()) << "the first click only selects";
  });
  Click(kFileMiddle, 6);
  WaitFor([&] { return Slot(kClose).kind == 'm'; }, "the drop-down is open");
  Then([&] { EXPECT_TRUE(Pressed(kOpen)) << "its first item highlighted"; });
  // The drop-down's items are 13 rows high from row 14, so " Save" covers rows 27 to 39 and row 33
  // is its middle.
  Click(100, 33);  // " Save": highlighted by the first click, chosen by the second
  Click(100, 33);
  WaitFor([&] { return Slot(kOpen).kind == 0; }, "the drop-down is closed");
  Then([&] { EXPECT_TRUE(Pressed(kFile)) << "the bar item stays selected"; });
  Key(key::kAltX);
  RunBar();
  EXPECT_EQ(activated, (std::vector<int>{kFile, kExit}));
  EXPECT_EQ(chosen, (std::vector<int>{kSave}));
  for (int s = kExit; s <= kHelp; ++s) EXPECT_EQ(Slot(s).kind, 0) << "items deleted: " << s;
  // " Help" ends at x 153, so this strip holds no item.
  EXPECT_TRUE(SeenRectIs(154, 1, 638, 12, 7)) << "the rest of the bar stays painted";
}

struct KeyCase {
  const char* name;
  std::vector<KeyStroke> keys;
  std::vector<int> activated;
  std::vector<int> chosen;
};

class MenuBarKeys : public MenuBarTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuBarKeys, WorkTheBarAndTheDropDown) {
  // Every list has to end by activating " eXit", the one item for which the callback leaves the
  // bar.
  for (const KeyStroke& k : GetParam().keys) Key(k);
  RunBar();
  EXPECT_EQ(activated, GetParam().activated);
  EXPECT_EQ(chosen, GetParam().chosen);
}

// With nothing selected at the start, the first Right selects " eXit" and the second " File". Down
// then opens the drop-down on " Open", and Up wraps to " Close". In the last case Down on " eXit"
// activates nothing, so the one activation comes from Enter.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuBarKeys,
    ::testing::Values(KeyCase{"Alt with each label's capital",
                              {key::kAltH, key::kAltF, key::kEnter, key::kAltX},
                              {kHelp, kFile, kExit},
                              {kOpen}},
                      KeyCase{
                          "Right, Down, Up wrapping to the last, Enter",
                          {key::kRight, key::kRight, key::kDown, key::kUp, key::kEnter, key::kAltX},
                          {kFile, kExit},
                          {kClose}},
                      KeyCase{"Escape leaves the drop-down with nothing chosen",
                              {key::kAltF, key::kEscape, key::kLeft, key::kEnter},
                              {kFile, kExit},
                              {0}},
                      KeyCase{"Down on the first item does nothing",
                              {key::kRight, key::kDown, key::kEnter},
                              {kExit},
                              {}}),
    [](const ::testing::TestParamInfo<KeyCase>& param) {
      // GoogleTest does not accept spaces or punctuation in a test's name, so only letters are
      // kept. Names must still differ once stripped.
      std::string name;
      for (const char* c = param.param.name; *c != 0; ++c) {
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z')) name += *c;
      }
      return name;
    });

TEST_F(MenuBarTest, AClickOutsideClosesTheDropDown) {
  Key(key::kAltF);
  Click(400, 300);
  // Alt+X is queued behind this wait, so it reaches the bar and not the drop-down.
  WaitFor([&] { return Slot(kOpen).kind == 0; }, "the drop-down is closed");
  Key(key::kAltX);
  RunBar(OutsideClick::kCloses);
  EXPECT_EQ(chosen, (std::vector<int>{0}));
}

TEST_F(MenuBarTest, AClickOutsideIsIgnoredWhenAskedTo) {
  Key(key::kAltF);
  Click(400, 300);
  // An ignored click changes nothing that could be waited for, so the script settles and then
  // looks.
  Settle();
  Then([&] { EXPECT_EQ(Slot(kOpen).kind, 'm') << "still open"; });
  Key(key::kEnter);
  Key(key::kAltX);
  RunBar(OutsideClick::kIgnored);
  EXPECT_EQ(chosen, (std::vector<int>{kOpen}));
}

TEST_F(MenuBarTest, RebuildPaintsTheBarAgainWithTheItemSelected) {
  Key(key::kAltH);
  Settle();
  Then([&] {
    EXPECT_TRUE(SeenRectIs(154, 1, 638, 12, 7)) << "the bar is back on the cleared screen";
    EXPECT_TRUE(Pressed(kHelp));
    EXPECT_EQ(Slot(kHelp).kind, 'm');
  });
  Key(key::kAltX);
  // RunBar's callback never asks for a rebuild, so this test supplies its own. Clearing to colour
  // 4 wipes the bar, and the colour 7 checked above can then only come from painting it again.
  Run([&] {
    RunMenuBar("Bar", [&](std::int16_t item) {
      if (item == kExit) return BarAction::kLeave;
      ClearScreen(4);
      ShowCursor();  // the clear wiped the cursor's picture
      return BarAction::kRebuild;
    });
  });
}

// Names are compared exactly, and "bar" is not "Bar". No input is queued and Run is not used, so
// both calls have to return by themselves.
TEST_F(MenuBarTest, AnUnknownBarRunsNothing) {
  bool called = false;
  RunMenuBar("bar", [&](std::int16_t) {
    called = true;
    return BarAction::kLeave;
  });
  EXPECT_FALSE(called);
  const DropDown none = RunDropDown("file", OutsideClick::kCloses);
  EXPECT_EQ(none.chosen, 0);
  for (int s = 1; s < kButtonSlots; ++s) EXPECT_EQ(Slot(s).kind, 0) << s;
}

}  // namespace
}  // namespace tesseral

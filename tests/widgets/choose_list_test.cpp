/*
 * Drives the modal ChooseList over its sixteen colours with keys and mouse, and judges it by its
 * return value, the button slots and the pixels. A test queues its input and checks first and then
 * calls Choose, which plays them while the list runs. Each queue must end with something that
 * closes the list: a key, or a press on OK or Quit. Confirming returns the 1-based position
 * selected, leaving returns the initial value.
 */
#include "tesseral/widgets/choose_list.h"

#include <vector>

#include "support/button_fields.h"
#include "support/dialog_fixture.h"
#include "support/keystrokes.h"
#include "support/pixel_checks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/widgets/btns.h"

namespace tesseral {
namespace {

using platform::KeyStroke;
using testing::DialogTest;

using namespace testing::key;

// The colour list: items of 13 rows from y 101, inside the frame (6, 98)-(146, 330).
int ItemTop(int position) {
  // Position 1 starts at y 101 and position 16 at 101 + 13 * 15 = 296, so the last item ends at
  // 308, just above the OK and Quit buttons at 309.
  return 101 + 13 * (position - 1);
}

class ChooseListTest : public DialogTest {
 protected:
  ChooseListTest() {
    // The screen and BackColor share colour 3, which the frame's area must show again once the
    // list has closed.
    ClearScreen(3);
    SetBackColor(3);
    HideCursor();
    MoveCursor(600, 440);
  }
  // The positions whose radio ring shows its dot.
  std::vector<int> Dotted() const {
    // Collects every dotted position instead of stopping at the first, so two dots at once, or
    // none, also fail a comparison with a single position.
    std::vector<int> dotted;
    for (int k = 1; k <= 16; ++k) {
      if (Seen(14, ItemTop(k) + 4) == 0) dotted.push_back(k);
    }
    return dotted;
  }
  void ExpectSelected(int position) {
    // The check runs later, inside Choose, so the position is captured by value.
    Then([this, position] { EXPECT_EQ(Dotted(), std::vector<int>{position}); });
  }
  std::int16_t Choose(std::int16_t initial) {
    // Stays -999 if the list never returns, a value that no case expects.
    std::int16_t result = -999;
    Run([&] { result = ChooseList("Colorselect", initial); });
    return result;
  }
  static constexpr int kItemX = 60;  // a column inside every item
  static constexpr int kOkX = 20, kQuitX = 90, kButtonsY = 318;
};

TEST_F(ChooseListTest, ShowsTheItemsAsRadioButtonsInASunkenFrameWithOkAndQuit) {
  Then([this] {
    {
      SCOPED_TRACE("sunken frame");
      testing::ExpectAreas([this](int x, int y) { return Seen(x, y); },
                           testing::SunkenEdges(6, 98, 146, 330));
    }
    EXPECT_TRUE(SeenRectIs(8, 100, 8, 328, 11)) << "the face left of the items";
    // Position k has slot 30 + k, so the sixteen items fill slots 31 to 46.
    for (int s = 31; s <= 46; ++s) EXPECT_EQ(Slot(s).kind, 'r') << s;
    EXPECT_TRUE(ShowsText(" Dark Black", 22, 101, 1, 11));
    EXPECT_TRUE(ShowsText(" Bright White", 22, 296, 1, 11));
    EXPECT_EQ(Dotted(), std::vector<int>{4});
    EXPECT_EQ(testing::FieldsOf(Slot(121)), (testing::SlotFields{'t', 9, 309, 37, 327, 1, 7}))
        << "OK";
    EXPECT_EQ(testing::FieldsOf(Slot(122)), (testing::SlotFields{'t', 39, 309, 143, 327, 4, 7}))
        << "Quit";
    EXPECT_TRUE(ShowsText("Quit", 75, 313, 4, 7));
  });
  Key(kEscape);
  EXPECT_EQ(Choose(4), 4);
  // Closed: the frame's area in BackColor and every slot of the list empty.
  EXPECT_TRUE(RectIs(6, 98, 146, 330, 3));
  for (int s = 31; s <= 46; ++s) EXPECT_EQ(Slot(s).kind, 0) << s;
  EXPECT_EQ(Slot(121).kind, 0);
  EXPECT_EQ(Slot(122).kind, 0);
}

TEST_F(ChooseListTest, KeysMoveTheSelectionRoundTheListAndConfirmOrQuit) {
  struct Case {
    int initial;
    std::vector<KeyStroke> keys;
    int result;
  };
  const Case cases[] = {
      {1, {kEnter}, 1},
      {1, {kUp, kEnter}, 16},  // before the first is the last
      {16, {kDown, kSpace}, 1},
      {7, {kDown, kDown, kUp, kDown, kEnter}, 9},
      {7, {kDown, kDown, kEscape}, 7},  // leaving gives the start back
      {3, {kLeft, kEnter}, 3},          // Left is no key of the list
  };
  for (const Case& c : cases) {
    for (const KeyStroke& key : c.keys) Key(key);
    EXPECT_EQ(Choose(static_cast<std::int16_t>(c.initial)), c.result)
        << "from " << c.initial << " with " << c.keys.size() << " keys";
  }
}

TEST_F(ChooseListTest, ClicksSelectAnItemAndChooseOkOrQuit) {
  Click(kItemX, ItemTop(9) + 5);
  ExpectSelected(9);
  // Item 12 starts at 101 + 143 = 244, so this click hits its very first row.
  Click(kItemX, ItemTop(12));
  ExpectSelected(12);
  // A press and not a click, because the list closes while the button is still down.
  Press(kOkX, kButtonsY);
  EXPECT_EQ(Choose(2), 12);

  host.Input().Button(platform::MouseButton::kLeft, false);  // up between the two dialogs
  host.DeliverInput(host.Frames());
  // Row 205 + 12 = 217 is the last of item 9; item 10 starts at 218.
  Click(kItemX, ItemTop(9) + 12);
  ExpectSelected(9);
  Press(kQuitX, kButtonsY);
  EXPECT_EQ(Choose(2), 2) << "Quit gives the start back";
}

TEST_F(ChooseListTest, ClickingTheSelectedItemChangesNothing) {
  // The mouse goes to the item before the first snapshot, so only the click lies between the two
  // pictures.
  Goto(kItemX, ItemTop(5) + 6);
  std::vector<std::uint8_t> before;
  Then([&] {
    for (int y = 98; y <= 330; ++y) {
      for (int x = 6; x <= 146; ++x) before.push_back(static_cast<std::uint8_t>(Seen(x, y)));
    }
  });
  Buttons(true);
  Buttons(false);
  Then([&] {
    std::vector<std::uint8_t> after;
    for (int y = 98; y <= 330; ++y) {
      for (int x = 6; x <= 146; ++x) after.push_back(static_cast<std::uint8_t>(Seen(x, y)));
    }
    EXPECT_TRUE(after == before);
  });
  Key(kEnter);
  EXPECT_EQ(Choose(5), 5);
}

TEST_F(ChooseListTest, AHeldButtonDragsTheSelectionOverEveryItemPassed) {
  Goto(kItemX, ItemTop(2) + 6);
  Buttons(true);
  std::vector<int> seen;
  for (int k = 3; k <= 7; ++k) {
    Goto(kItemX, ItemTop(k) + 6);
    // Arriving is not enough: the list needs a further poll to act on the new position before the
    // dot is read.
    Settle();
    Then([&] { seen.push_back(Dotted().size() == 1 ? Dotted()[0] : -1); });
  }
  Buttons(false);
  Key(kEnter);
  EXPECT_EQ(Choose(1), 7);
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST_F(ChooseListTest, TheRightButtonAndButtonsOfTheScreenBeneathAreIgnored) {
  // This button covers the whole screen and is registered before the list opens, so the clicks at
  // (300, 300) and (8, 200) fall inside it. The list must respond to its own slots only, and on
  // closing must leave slot 5 registered.
  SetBtn(5, 0, 0, 639, 479, 1, 2, "beneath");  // under the whole list
  RegisterBtn(5, ButtonKind::kText);
  Click(kItemX, ItemTop(10), false, true);
  Click(kOkX, kButtonsY, false, true);
  Click(300, 300);
  Click(8, 200);  // on the frame, beside the items
  Then([this] {
    EXPECT_EQ(Dotted(), std::vector<int>{4});
    EXPECT_EQ(Slot(121).kind, 't') << "still open";
  });
  Key(kEnter);
  EXPECT_EQ(Choose(4), 4);
  EXPECT_EQ(Slot(5).kind, 't');
}

TEST_F(ChooseListTest, OkClosesOnThePressWithoutWaitingForTheRelease) {
  Press(kOkX, kButtonsY);
  EXPECT_EQ(Choose(6), 6);
  // The list does not wait for the release, so a caller that needs the button up has to wait for
  // it.
  EXPECT_EQ(toolkit.cursor.leftDown, 1) << "the button is still down";
  EXPECT_EQ(Widgets().LeftBtn, 1);
}

TEST_F(ChooseListTest, AStartOutsideTheListSelectsItsNearestEnd) {
  struct Case {
    int initial;
    KeyStroke key;
    int selected, result;
  };
  // The start is clamped to 1 to 16 for the selection only. From -32768 the list shows 1, Up wraps
  // to 16 and Enter returns 16, while Escape after 32767 returns 32767 and not 16.
  const Case cases[] = {
      {0, kEnter, 1, 1},    {-5, kEscape, 1, -5},  // leaving still gives the start back as passed
      {17, kEnter, 16, 16}, {32767, kEscape, 16, 32767}, {-32768, kUp, 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial);
    ExpectSelected(c.selected);
    Key(c.key);
    // Up only moves the selection, so this case needs Enter as well to close the list.
    if (c.key == kUp) Key(kEnter);
    EXPECT_EQ(Choose(static_cast<std::int16_t>(c.initial)), c.result);
    for (int s = 1; s < kButtonSlots; ++s) ASSERT_EQ(Slot(s).kind, 0) << s;
  }
}

TEST_F(ChooseListTest, ANameOutsideTheCatalogueShowsNothing) {
  const auto before = Screen();
  SetBtn(0, 5, 100, 280, 252, 11, 1, "About TESSERAL");
  // Names are compared with their case: "Colorselect" opens the list, this spelling does not, and
  // the initial value comes straight back.
  EXPECT_EQ(ChooseList("colorselect", 3), 3);
  EXPECT_EQ(ChooseList("", 9), 9);
  EXPECT_EQ(host.Frames(), 0u) << "no loop ran";
  EXPECT_TRUE(Screen() == before);
  for (int s = 1; s < kButtonSlots; ++s) EXPECT_EQ(Slot(s).kind, 0) << s;
}

}  // namespace
}  // namespace tesseral

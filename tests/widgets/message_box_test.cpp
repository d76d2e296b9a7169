#include "tesseral/widgets/message_box.h"

#include <string>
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

std::string TextOf(const BtnRec& rec) {
  const std::string text(rec.text.begin(), rec.text.end());
  // The record's text is filled up with blanks, which are cut off here. For a text of blanks only,
  // the search gives npos, which plus 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

class MessageBoxTest : public DialogTest {
 protected:
  MessageBoxTest() {
    // A plain colour 3 differs from the colours the boxes are given, so a part that is not put
    // back shows up.
    ClearScreen(3);
    SetBackColor(3);
    HideCursor();
    MoveCursor(600, 440);  // drawn again over the cleared screen
  }
  // Both boxes register their first button in slot 140, so this serves for either of them.
  bool BoxOpen() const { return Slot(140).kind == 't'; }
  // The keep-this-mouse question of the cursor dialog.
  std::string AskMouse() { return AskBox(0, 10, "Keep This Mouse?", "OK", "Cancel"); }
  // The focus frame of the cursor question, 4 pixels inside button 140 or 141.
  bool FocusOn(int slot) const {
    // The two outlines are checked together: the focused one must show 2 and the other the fill
    // colour 10. A frame left behind on the old button therefore fails as well.
    const bool first = SeenOutlineIs(274, 249, 298, 266, slot == 140 ? 2 : 10);
    const bool second = SeenOutlineIs(310, 249, 366, 266, slot == 141 ? 2 : 10);
    return first && second;
  }
};

TEST_F(MessageBoxTest, MsgBoxShowsItsMessageAndButtonCentredAndClosesOnEnter) {
  Then([this] {
    {
      SCOPED_TRACE("sunken frame on the box's edge");
      testing::ExpectAreas([this](int x, int y) { return Seen(x, y); },
                           testing::SunkenEdges(221, 201, 420, 280));
    }
    EXPECT_TRUE(SeenRectIs(223, 203, 418, 218, 0)) << "the box in the back colour";
    EXPECT_TRUE(ShowsText("New Colors", 280, 220, 10, 0));
    EXPECT_EQ(testing::FieldsOf(Slot(140)), (testing::SlotFields{'t', 304, 246, 336, 265, 10, 0}));
    EXPECT_EQ(Seen(304, 246), 15) << "raised";
    EXPECT_TRUE(ShowsText("OK", 312, 250, 10, 0));
    EXPECT_EQ(Slot(141).kind, 0);
  });
  Key(kEnter);
  Run([] { MsgBox(10, 0, "New Colors", "OK"); });
  // One poll reads Enter, one more finds the button up.
  EXPECT_EQ(host.Frames(), 4u);
  EXPECT_EQ(Slot(140).kind, 0);
  EXPECT_EQ(Widgets().Btns[140].x1, 304) << "the record keeps the last box's values";
  EXPECT_EQ(TextOf(Widgets().Btns[140]), "OK");
  EXPECT_TRUE(RectIs(221, 201, 420, 280, 3));
}

TEST_F(MessageBoxTest, AskBoxLaysOutTwoButtonsAndMovesTheFocusWithLeftAndRight) {
  Then([this] {
    EXPECT_TRUE(ShowsText("Keep This Mouse?", 256, 220, 0, 10));
    EXPECT_EQ(testing::FieldsOf(Slot(140)), (testing::SlotFields{'t', 270, 245, 302, 270, 0, 10}));
    EXPECT_EQ(testing::FieldsOf(Slot(141)), (testing::SlotFields{'t', 306, 245, 370, 270, 0, 10}));
    EXPECT_TRUE(ShowsText("Cancel", 314, 252, 0, -1));
    EXPECT_TRUE(FocusOn(140)) << "in colour 10 + 8, of which the low bits give 2";
  });
  Key(kRight);
  Then([this] { EXPECT_TRUE(FocusOn(141)); });
  Key(kRight);
  Then([this] { EXPECT_TRUE(FocusOn(140)) << "Right toggles"; });
  Key(kLeft);
  Then([this] { EXPECT_TRUE(FocusOn(141)); });
  Key(kLeft);
  Then([this] { EXPECT_TRUE(FocusOn(140)) << "and so does Left"; });
  Key(kEnter);
  std::string chosen;
  Run([&] { chosen = AskMouse(); });
  EXPECT_EQ(chosen, "OK");
}

TEST_F(MessageBoxTest, AskBoxChoosesTheFocusedLabelWithEnterOrSpace) {
  struct Case {
    std::vector<KeyStroke> keys;
    const char* chosen;
  };
  // Each box opens with the focus on the first button. A single Left therefore goes round to
  // "Cancel", and two moves end on "OK" again.
  const Case cases[] = {
      {{kEnter}, "OK"},
      {{kSpace}, "OK"},
      {{kRight, kEnter}, "Cancel"},
      {{kLeft, kSpace}, "Cancel"},
      {{kRight, kRight, kEnter}, "OK"},
  };
  for (const Case& c : cases) {
    for (const KeyStroke& key : c.keys) Key(key);
    std::string chosen;
    Run([&] { chosen = AskMouse(); });
    EXPECT_EQ(chosen, c.chosen) << c.keys.size() << " keys";
  }
}

TEST_F(MessageBoxTest, ClosingPutsBackEveryPixelUnderTheBoxAndEmptiesItsSlots) {
  // A varied pattern shows pixels put back in the wrong place, which a plain colour would hide.
  PaintBusy(150, 150, 500, 330);
  const auto before = Screen();
  Key(kEnter);
  Run([] { MsgBox(10, 0, "New Colors", "OK"); });
  EXPECT_TRUE(Screen() == before) << "MsgBox";

  // The point is inside "Cancel", 306 to 370, while the focus is still on "OK". The click decides,
  // not the focus.
  Click(340, 260);  // the mouse on the second button, whatever the focus
  std::string chosen;
  Run([&] { chosen = AskMouse(); });
  EXPECT_EQ(chosen, "Cancel");
  EXPECT_TRUE(Screen() == before) << "AskBox";
  EXPECT_EQ(Slot(140).kind, 0);
  EXPECT_EQ(Slot(141).kind, 0);
  EXPECT_EQ(TextOf(Widgets().Btns[141]), "Cancel");
}

// A message or buttons too wide for the box widen it on both sides alike, so nothing is
// drawn over its frame or outside it, and closing puts back every pixel the box covered.
TEST_F(MessageBoxTest, WideMessagesAndLabelsWidenTheBoxAndAreAllPutBack) {
  const std::string wide(40, 'W');  // 320 pixels: 160..479
  const std::string huge(10000, 'H');
  struct Case {
    std::string message, label1, label2;  // no second label: MsgBox
    int x1, x2;                           // the box's columns
    int textX;                            // the message's first column
  };
  // The box reaches 3 pixels left of its widest part and 5 right of it, but is never narrower than
  // 221 to 420. Twenty-five characters are 200 pixels, 220 to 419, which gives 217 to 424.
  // Contents wider than the screen stop at 0 and 639, and a textX of -1 marks them.
  const Case cases[] = {
      {"Twenty-four characters!!", "OK", "", 221, 420, 224},  // the widest that fits
      {"Twenty-five characters!!!", "OK", "", 217, 424, 220},
      {wide, "OK", "", 157, 484, 160},
      {"?", wide, "", 149, 492, 316},        // the button 152..488
      {"?", wide, "Cancel", 115, 526, 316},  // the buttons 118..522
      {huge, huge, "", 0, 639, -1},
      {huge, huge, huge, 0, 639, -1},
  };
  PaintBusy(0, 0, 639, 479);
  const auto before = Screen();
  // The colour expected from PaintBusy at a point, so that the columns beside the box can be
  // checked while it is open.
  const auto Busy = [](int x, int y) { return (x * 5 + y * 3 + x / 7) % 16; };
  for (const Case& c : cases) {
    Then([&] {
      // A text wider than the screen runs over the frame's sides, as it must.
      const bool fits = c.textX >= 0;
      EXPECT_TRUE(fits ? SeenOutlineIs(c.x1, 201, c.x2, 280, 7)
                       : SeenRectIs(c.x1, 201, c.x2, 201, 7) && SeenRectIs(c.x1, 280, c.x2, 280, 7))
          << c.message.substr(0, 30);
      for (int y = 201; y <= 280; ++y) {
        for (const int x : {c.x1 - 1, c.x2 + 1}) {
          // A box as wide as the screen has no column beside it.
          if (x >= 0 && x < 640) {
            ASSERT_EQ(Seen(x, y), Busy(x, y)) << "beside the box";
          }
        }
      }
      if (fits) {
        EXPECT_TRUE(ShowsText(c.message, c.textX, 220, 10, 0)) << c.message;
      }
    });
    Key(kEnter);
    // The empty second label picks the function here and is not passed to a box.
    if (c.label2.empty()) {
      Run([&] { MsgBox(10, 0, c.message, c.label1); });
    } else {
      Run([&] { AskBox(10, 0, c.message, c.label1, c.label2); });
    }
    EXPECT_TRUE(Screen() == before) << c.message.substr(0, 30) << " / " << c.label1.substr(0, 30);
  }
}

TEST_F(MessageBoxTest, OtherKeysTheRightButtonAndClicksBesideTheButtonsAreIgnored) {
  // A button of the screen beneath, under the whole box.
  SetBtn(5, 200, 190, 440, 300, 1, 2, "beneath");
  RegisterBtn(5, ButtonKind::kText);
  for (const KeyStroke& key : {kEscape, kLetterX, kLeft, kRight, kUp, kDown}) Key(key);
  Click(320, 255, false, true);  // right button on the box's button
  Click(230, 210);               // inside the box, on the button beneath
  Click(100, 100);               // outside the box
  Then([this] { EXPECT_TRUE(BoxOpen()); });
  Click(320, 255);
  Run([] { MsgBox(10, 0, "New Colors", "OK"); });
  EXPECT_FALSE(BoxOpen());

  for (const KeyStroke& key : {kEscape, kLetterX, kUp, kDown}) Key(key);
  Click(340, 260, false, true);
  Click(230, 210);
  Then([this] {
    EXPECT_TRUE(BoxOpen());
    EXPECT_TRUE(FocusOn(140));
  });
  Key(kEnter);
  std::string chosen;
  Run([&] { chosen = AskMouse(); });
  EXPECT_EQ(chosen, "OK");
  EXPECT_EQ(Slot(5).kind, 't') << "the screen's buttons stay registered";
}

TEST_F(MessageBoxTest, AButtonHeldOverTheBoxsButtonWhenItOpensChoosesAtTheFirstPoll) {
  HideCursor();
  MoveCursor(340, 260);  // on the second button of AskBox
  // Pressed and delivered before the box opens, so the box finds the button already down instead
  // of seeing a new click.
  host.Input().Button(platform::MouseButton::kLeft, true);
  host.DeliverInput(host.Frames());
  AtFrame(3);  // within the wait for the release
  Then([this] {
    EXPECT_EQ(Seen(306, 245), 7) << "pressed at once";
    EXPECT_TRUE(BoxOpen()) << "until the button comes up";
  });
  // The choice is made while the button is down, but the box closes only after this release.
  Buttons(false);
  std::string chosen;
  Run([&] { chosen = AskMouse(); });
  EXPECT_EQ(chosen, "Cancel");
  EXPECT_EQ(host.Frames(), 6u);
}

TEST_F(MessageBoxTest, AskBoxReturnsTheLabelExactlyAsPassed) {
  // Longer than a record's text, so the result can be right only if it comes from the argument.
  // The blank at the end of "No " tests the same thing, since it could not be told from the
  // record's filling.
  const std::string longLabel = "Keep this shape for the rest of the session";  // over 32
  Key(kEnter);
  std::string chosen;
  Run([&] { chosen = AskBox(15, 1, "?", longLabel, "No "); });
  EXPECT_EQ(chosen, longLabel);
  Key(kRight);
  Key(kEnter);
  Run([&] { chosen = AskBox(15, 1, "?", longLabel, "No "); });
  EXPECT_EQ(chosen, "No ");
}

}  // namespace
}  // namespace tesseral

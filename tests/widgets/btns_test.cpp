/*
 * Covers the numbered button records and the functions around them: SetBtn fills a record,
 * RegisterBtn turns it into a slot of the toolkit's button table, and MouseInBtn, WaitRelease and
 * GetKey deal with the mouse and the keyboard. The tests reach the shared widget state through
 * W(), so they can set a mouse position or a button that no input produced. A record has to be
 * filled before it is registered, because the slot takes its corners, colours and label from it.
 */
#include "tesseral/widgets/btns.h"

#include <string>
#include <utility>
#include <vector>

#include "support/button_fields.h"
#include "support/toolkit_fixture.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/mouse/cursor.h"

// The kind words' form of RegisterBtn stays for the programs written with it, and so do its
// tests.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace tesseral {
namespace {

using platform::KeyStroke;
using platform::MouseButton;
using testing::FieldsOf;
using testing::LabelOf;
using testing::RecordFields;
using testing::SlotFields;
using testing::ToolkitTest;

// Returns the whole fixed-length text with its padding, so an expected value must spell out all 32
// characters: " About" needs 26 blanks after it.
std::string TextOf(const BtnRec& rec) {
  return std::string(rec.text.begin(), rec.text.end());
}

bool SameRecord(const BtnRec& a, const BtnRec& b) {
  return FieldsOf(a) == FieldsOf(b) && a.text == b.text;
}

class BtnsTest : public ToolkitTest {
 protected:
  const ButtonSlot& Slot(int s) const { return toolkit.buttons[static_cast<std::size_t>(s)]; }
  WidgetState& W() { return WidgetRecord(); }  // the records themselves, to set up odd states
};

TEST_F(BtnsTest, WidgetsIsTheCurrentToolkitsState) {
  EXPECT_EQ(&Widgets(), &toolkit.widgets);
}

TEST_F(BtnsTest, SetBtnStoresTheCornersInRecordOrderAndPadsTheLabel) {
  SetBtn(7, 10, 20, 30, 40, 14, 9, " About");
  const BtnRec& rec = W().Btns[7];
  EXPECT_EQ(FieldsOf(rec), (RecordFields{10, 20, 30, 40, 14, 9}));
  EXPECT_EQ(TextOf(rec), " About" + std::string(26, ' '));
  EXPECT_TRUE(LitPixels().empty());
  EXPECT_EQ(Slot(7).kind, 0) << "SetBtn registers nothing";
}

TEST_F(BtnsTest, SetBtnCutsLongLabelsAndReplacesShorterOnesWhole) {
  const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  SetBtn(0, 0, 0, 0, 0, 0, 0, forty);
  EXPECT_EQ(TextOf(W().Btns[0]), forty.substr(0, 32));
  SetBtn(0, 0, 0, 0, 0, 0, 0, "ab");
  EXPECT_EQ(TextOf(W().Btns[0]), "ab" + std::string(30, ' '));
  SetBtn(151, 1, 2, 3, 4, 5, 6, "");
  EXPECT_EQ(TextOf(W().Btns[151]), std::string(32, ' '));
  EXPECT_EQ(W().Btns[151].y2, 4);
}

TEST_F(BtnsTest, IndexesOutsideTheRecordsAreIgnored) {
  SetBtn(0, 1, 1, 5, 5, 1, 1, "first");
  SetBtn(151, 1, 1, 5, 5, 1, 1, "last");
  const auto before = W().Btns;
  const ButtonTable table = toolkit.buttons;
  // (3, 3) lies within 1 to 5, the box of both record 0 and record 151, so an index wrongly
  // clamped to either end could answer -1 here instead of 0.
  W().MouseX = 3, W().MouseY = 3;
  for (int i : {-1, 152, 1000, -32768, 32767}) {
    SetBtn(Wrap16(i), 9, 9, 9, 9, 9, 9, "stray");
    RegisterBtn(Wrap16(i), ButtonKind::kText);
    EXPECT_EQ(MouseInBtn(Wrap16(i)), 0) << i;
  }
  for (int i = 0; i < kBtnRecords; ++i) {
    EXPECT_TRUE(
        SameRecord(W().Btns[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]))
        << i;
  }
  for (int s = 0; s < kButtonSlots; ++s) EXPECT_EQ(Slot(s).kind, table[s].kind) << s;
}

TEST_F(BtnsTest, RegisterBtnDefinesTheSlotWithTheKindLetterAndTheTrimmedLabel) {
  struct Case {
    const char* word;
    int kind;
  };
  // The two blanks at the end run into the record's padding and are trimmed with it; the blank in
  // front belongs to the label.
  SetBtn(21, 8, 2, 60, 13, 15, 1, " About  ");
  // The first byte of the word is the kind, so "picture" and "pic" give the same slot, and 0xF0
  // must come out as 240, not as a negative number.
  for (Case c : {Case{"text", 't'},
                 {"menu", 'm'},
                 {"radio", 'r'},
                 {"picture", 'p'},
                 {"pic", 'p'},
                 {"\xF0x", 0xF0}}) {
    RegisterBtn(21, c.word);
    EXPECT_EQ(FieldsOf(Slot(21)), (SlotFields{c.kind, 8, 2, 60, 13, 15, 1})) << c.word;
    EXPECT_EQ(LabelOf(Slot(21)), " About") << c.word << ": the leading blank stays";
  }
  // Each kind makes the slot its word makes.
  for (auto [kind, word] : {std::pair{ButtonKind::kText, "text"},
                            {ButtonKind::kMenuItem, "menu"},
                            {ButtonKind::kRadio, "radio"},
                            {ButtonKind::kPicture, "picture"},
                            {ButtonKind::kTextField, "field"},
                            {ButtonKind::kCheckBox, "check"}}) {
    RegisterBtn(21, word);
    // This has to be a copy: the next call registers the same slot again and overwrites it.
    const ButtonSlot byWord = Slot(21);
    RegisterBtn(21, kind);
    EXPECT_EQ(Slot(21).kind, byWord.kind) << word;
    EXPECT_EQ(LabelOf(Slot(21)), LabelOf(byWord)) << word;
  }
  SetBtn(21, 0, 0, 9, 9, 2, 3, "Re");
  RegisterBtn(21, ButtonKind::kMenuItem);
  EXPECT_EQ(LabelOf(Slot(21)), "Re") << "registering again replaces the slot";
  EXPECT_EQ(Slot(21).x2, 9);
  EXPECT_TRUE(LitPixels().empty()) << "registering draws nothing";
}

TEST_F(BtnsTest, RecordsZeroAnd151AndEmptyKindWordsRegisterNothing) {
  // SetBtn accepts the first and the last record, 0 and 151, but neither can become a button, so
  // registering them must leave every slot's kind at 0.
  SetBtn(0, 0, 0, 100, 100, 1, 2, "params");
  SetBtn(151, 0, 0, 100, 100, 1, 2, "beyond");
  SetBtn(5, 0, 0, 100, 100, 1, 2, "five");
  RegisterBtn(0, ButtonKind::kText);
  RegisterBtn(151, ButtonKind::kText);
  RegisterBtn(5, "");
  for (int s = 0; s < kButtonSlots; ++s) EXPECT_EQ(Slot(s).kind, 0) << s;
  EXPECT_EQ(TextOf(W().Btns[0]).substr(0, 6), "params") << "entry 0 stays usable";
}

TEST_F(BtnsTest, ARecordNeverAssignedRegistersItsCodeZeroText) {
  RegisterBtn(9, ButtonKind::kPicture);
  EXPECT_EQ(Slot(9).kind, 'p');
  EXPECT_EQ(LabelOf(Slot(9)), std::string(32, '\0')) << "only blanks are trimmed";
}

TEST_F(BtnsTest, MouseInBtnTestsTheLastHotSpotWithItsEdgesInclusive) {
  struct Case {
    int mouseX, mouseY;
    std::int16_t inside;
  };
  SetBtn(30, 100, 50, 200, 80, 0, 0, "");  // not registered: the record alone counts
  W().HotX = 4, W().HotY = 2;
  // The point tested is the mouse position plus the hot spot (4, 2), and inside is -1, not 1. So
  // (96, 48) tests the corner (100, 50) and (196, 78) the corner (200, 80), both inside, while
  // (197, 78) gives x 201, one pixel too far.
  const Case cases[] = {
      {96, 48, -1}, {196, 78, -1}, {197, 78, 0},  {196, 79, 0},
      {95, 60, 0},  {150, 47, 0},  {100, 50, -1}, {-4, -2, 0},
  };
  for (const Case& c : cases) {
    W().MouseX = Wrap16(c.mouseX), W().MouseY = Wrap16(c.mouseY);
    EXPECT_EQ(MouseInBtn(30), c.inside) << c.mouseX << "," << c.mouseY;
  }
  EXPECT_EQ(host.Frames(), 0u) << "MouseInBtn does not poll";
  SetBtn(31, -10, -10, 10, 10, 0, 0, "");
  // The sum is 65534, which cut to 16 bits would be -2 and so inside -10 to 10. The sum must
  // therefore be formed in a wider type.
  W().HotX = 32767, W().MouseX = 32767, W().HotY = 0, W().MouseY = 0;
  EXPECT_EQ(MouseInBtn(31), 0) << "a hot spot far off the screen does not wrap onto it";
}

TEST_F(BtnsTest, WaitReleasePollsOnceWhenTheButtonIsUpEvenAfterAKeyClick) {
  SetCursorShape(10, 10, 0, 0, ArrowPicture);
  MoveCursor(100, 100);
  // The mouse itself has no button down. The poll replaces this 1 with the mouse's own state,
  // which ends the wait after the two frames of one poll, and the same poll picks up the motion:
  // 100 + 5 and 100 + 6.
  W().LeftBtn = 1;  // a key that acted as a click
  host.Input().Motion(5, 6);
  host.DeliverInput(host.Frames());
  WaitRelease();
  EXPECT_EQ(host.Frames(), 2u);
  EXPECT_EQ(W().LeftBtn, 0);
  EXPECT_EQ(W().MouseX, 105);
  EXPECT_EQ(W().MouseY, 106);
}

TEST_F(BtnsTest, WaitReleaseKeepsPollingAndFollowingTheMouseWhileTheButtonIsHeld) {
  SetCursorShape(10, 10, 0, 0, ArrowPicture);
  MoveCursor(100, 100);
  host.Input().Button(MouseButton::kLeft, true);
  host.Input().Button(MouseButton::kRight, true);
  host.DeliverInput(host.Frames());
  std::vector<int> cursorXAtRetrace;
  // Each retrace notes where the cursor stands and queues one more pixel of motion, so the wait
  // has something to follow. The release is queued at frame 6; without it WaitRelease would go on
  // polling.
  host.SetFrameHook([&](hosts::MemoryHost& h) {
    cursorXAtRetrace.push_back(toolkit.cursor.x);
    h.Input().Motion(1, 0);
    if (h.Frames() == 6) h.Input().Button(MouseButton::kLeft, false);
  });
  WaitRelease();
  // Down at the reads of frames 0, 2 and 4, up at the read after frame 6.
  EXPECT_EQ(host.Frames(), 8u);
  EXPECT_EQ(W().LeftBtn, 0);
  // Only the left button is waited for; the right one is still down when the wait ends.
  EXPECT_EQ(W().RightBtn, 1);
  EXPECT_GT(W().MouseX, 100);
  EXPECT_GT(cursorXAtRetrace[4], cursorXAtRetrace[0]) << "the cursor moved during the wait";
}

TEST_F(BtnsTest, GetKeyCodes) {
  struct Case {
    KeyStroke key;
    std::int16_t code;
  };
  // A key with a character gives that character, whatever its scan code: 0xE0 with scan 0x48 is
  // 224. With character 0 the result is minus the scan code, so 0x48 gives -72. A stroke of two
  // zeros gives 0, the same answer as no key waiting, and therefore stands last.
  const Case cases[] = {
      {{'a', 0x1E}, 97},   {{1, 0x1E}, 1},    {{0, 0x48}, -72}, {{0, 0x6B}, -107},
      {{13, 0x1C}, 13},    {{27, 0x01}, 27},  {{0, 0x2D}, -45}, {{0xFF, 0}, 255},
      {{0xE0, 0x48}, 224}, {{0, 0xFF}, -255}, {{0, 0}, 0},
  };
  EXPECT_EQ(GetKey(), 0) << "no key waiting";
  for (const Case& c : cases) host.Input().Key(c.key);
  host.DeliverInput(host.Frames());
  for (const Case& c : cases) {
    EXPECT_EQ(GetKey(), c.code) << int{c.key.character} << "/" << int{c.key.scan};
  }
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(host.Frames(), 0u) << "GetKey never waits";
}

}  // namespace
}  // namespace tesseral

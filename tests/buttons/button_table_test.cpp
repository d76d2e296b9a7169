/*
 * Checks the button table: storing and deleting slots, the rectangle test, the search for the slot
 * under the cursor's hot spot, and button operations inside CursorHidden scopes. The tests share
 * the table, the screen and the cursor of the fixture, and compare table entries directly as well
 * as the pixels. A hit test depends on the cursor's shape and position and on the slots, so these
 * are set up before it. Where pixels under the cursor matter, the cursor is hidden before they are
 * read.
 */
#include "tesseral/buttons/button_table.h"

#include <functional>
#include <optional>
#include <string>

#include "support/button_fields.h"
#include "support/toolkit_fixture.h"
#include "tesseral/buttons/button_looks.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/mouse/cursor_hidden.h"

namespace tesseral {
namespace {

using testing::FieldsOf;
using testing::LabelOf;
using testing::SlotFields;
using testing::ToolkitTest;

// Compares the whole label array, including bytes past textLength, so leftovers of an older label
// make two slots differ.
bool SameSlot(const ButtonSlot& a, const ButtonSlot& b) {
  return a.kind == b.kind && a.x1 == b.x1 && a.x2 == b.x2 && a.y1 == b.y1 && a.y2 == b.y2 &&
         a.textColor == b.textColor && a.fillColor == b.fillColor && a.textLength == b.textLength &&
         a.text == b.text;
}

class ButtonTableTest : public ToolkitTest {
 protected:
  const ButtonSlot& Slot(int s) const { return toolkit.buttons[static_cast<std::size_t>(s)]; }
  bool TableIs(const ButtonTable& expected) const {
    // Starts at slot 0, which is outside the usable 1 to 150, so that a stray write there is
    // noticed as well.
    for (int s = 0; s < kButtonSlots; ++s) {
      if (!SameSlot(Slot(s), expected[static_cast<std::size_t>(s)])) return false;
    }
    return true;
  }
  // Takes ints so that tables of cases can be passed without casts. The colours and label are
  // fixed, for tests in which only the place and kind matter.
  void Define(int slot, int kind, int x1, int y1, int x2, int y2) {
    DefineButton(Wrap16(slot), Wrap16(kind), Wrap16(x1), Wrap16(y1), Wrap16(x2), Wrap16(y2), 14, 1,
                 "label");
  }
  // Each call overwrites the four members with the cursor's corner and the left and right button
  // states; the return value is the slot hit, or 0.
  std::int16_t Hit() { return ButtonHit(hx, hy, hl, hr); }
  // The screen in background 3 (the cursor hidden before), slot 4 defined with the corners
  // given, and the arrow shown at (300, 300): a fresh start for each case of a table.
  void ArrowOverSlot4(int kind, int x1, int y1, int x2, int y2) {
    ClearScreen(3);
    Define(4, kind, x1, y1, x2, y2);
    SetCursorShape(10, 10, 0, 0, ArrowPicture);
    MoveCursor(300, 300);
  }

  // The tests expect other values than -1, so an output that ButtonHit left unwritten would be
  // caught.
  std::int16_t hx = -1, hy = -1, hl = -1, hr = -1;
};

TEST_F(ButtonTableTest, DefineStoresTheFieldsWithTheCornersInRecordOrder) {
  DefineButton(7, 't', 10, 20, 30, 40, 14, 9, "OK");
  // The four corner values all differ, so any two of them swapped would show.
  EXPECT_EQ(FieldsOf(Slot(7)), (SlotFields{'t', 10, 20, 30, 40, 14, 9}));
  EXPECT_EQ(LabelOf(Slot(7)), "OK");
  EXPECT_TRUE(LitPixels().empty()) << "defining draws nothing";
}

TEST_F(ButtonTableTest, LabelsAreCutAt32AndAShorterOneLeavesTheOldBytes) {
  const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  DefineButton(1, 'm', 0, 0, 9, 9, 1, 2, forty);
  EXPECT_EQ(Slot(1).textLength, 32);
  EXPECT_EQ(LabelOf(Slot(1)), forty.substr(0, 32));
  DefineButton(1, 'm', 0, 0, 9, 9, 1, 2, "XY");
  EXPECT_EQ(LabelOf(Slot(1)), "XY");
  EXPECT_EQ(Slot(1).text[2], '2') << "bytes past the length keep the older label";
  DefineButton(1, 'm', 0, 0, 9, 9, 1, 2, "");
  EXPECT_EQ(Slot(1).textLength, 0);
  // The length is given because the first byte is zero, at which a plain C string would end.
  const std::string bytes("\0\xFF\x80", 3);
  DefineButton(2, 'm', 0, 0, 9, 9, 1, 2, bytes);
  EXPECT_EQ(LabelOf(Slot(2)), bytes) << "any byte is a label character";
}

TEST_F(ButtonTableTest, SlotsOutsideOneTo150AreIgnored) {
  Define(150, 't', 0, 0, 10, 10);
  Define(1, 't', 0, 0, 10, 10);
  // Slots 1 and 150 are filled beforehand so that a bad number pulled into the range, instead of
  // ignored, would change one of them.
  const ButtonTable before = toolkit.buttons;
  for (int slot : {0, 151, -1, -150, 32767, -32768}) {
    Define(slot, 'm', 50, 50, 60, 60);
    DeleteButton(Wrap16(slot));
  }
  EXPECT_TRUE(TableIs(before));
  EXPECT_TRUE(LitPixels().empty());
}

TEST_F(ButtonTableTest, InRectIsInclusiveOnAllFourEdges) {
  struct Case {
    int top, left, bottom, right, px, py;
    std::int16_t inside;
  };
  // The order is top, left, bottom, right, then the point as x, y. True is -1, not 1. The cases
  // include a rectangle of one pixel, which holds its own point, and reversed edges, which hold
  // nothing.
  const Case cases[] = {
      {10, 20, 30, 40, 20, 10, -1}, {10, 20, 30, 40, 40, 30, -1}, {10, 20, 30, 40, 41, 30, 0},
      {10, 20, 30, 40, 40, 31, 0},  {10, 20, 30, 40, 19, 15, 0},  {10, 20, 30, 40, 25, 9, 0},
      {10, 20, 10, 20, 20, 10, -1}, {10, 40, 30, 20, 30, 20, 0},  {30, 20, 10, 40, 30, 20, 0},
      {-5, -5, -1, -1, -3, -3, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InRect(Wrap16(c.top), Wrap16(c.left), Wrap16(c.bottom), Wrap16(c.right), Wrap16(c.px),
                     Wrap16(c.py)),
              c.inside)
        << c.top << " " << c.left << " " << c.bottom << " " << c.right << " at " << c.px << ","
        << c.py;
  }
}

TEST_F(ButtonTableTest, NoSlotUnderTheHotSpotGivesZeroAndStillStoresTheMouse) {
  Define(5, 't', 300, 300, 320, 320);
  SetCursorShape(10, 10, 0, 0, ArrowPicture);
  MoveCursor(100, 100);
  // Moves the cursor from (100, 100) to (107, 97), outside slot 5, so the outputs must be filled
  // in even though no slot is hit.
  host.Input().Motion(7, -3);
  host.Input().Button(platform::MouseButton::kRight, true);
  host.DeliverInput(host.Frames());
  EXPECT_EQ(Hit(), 0);
  EXPECT_EQ(hx, 107);
  EXPECT_EQ(hy, 97);
  EXPECT_EQ(hl, 0);
  EXPECT_EQ(hr, 1);
  EXPECT_EQ(host.Frames(), 2u);
}

TEST_F(ButtonTableTest, TheHotSpotDecidesAHitWithItsEdgesInclusive) {
  struct Case {
    int x1, y1, x2, y2;
    std::int16_t hit;
  };
  SetCursorShape(11, 11, 5, 3, std::string(121, 'a'));
  MoveCursor(200, 100);  // hot spot (205, 103)
  // The first two rectangles have the hot spot on a corner; the next four miss it by one pixel at
  // the left, right, top and bottom in turn.
  const Case cases[] = {
      {205, 103, 210, 110, 9}, {195, 95, 205, 103, 9},  {206, 90, 220, 120, 0},
      {190, 90, 204, 120, 0},  {190, 104, 220, 120, 0}, {190, 90, 220, 102, 0},
      {200, 100, 201, 101, 0},  // holds the corner but not the hot spot
  };
  for (const Case& c : cases) {
    // Redefining the same slot replaces the rectangle of the case before, so it cannot be hit by
    // mistake.
    Define(9, 'p', c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Hit(), c.hit) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_EQ(hx, 200) << "the corner is stored, not the hot spot";
  }
}

TEST_F(ButtonTableTest, AHotSpotFarOffTheScreenDoesNotWrapAroundOntoASlot) {
  SetCursorShape(1, 1, 32767, 0, " ");
  MoveCursor(638, 0);  // the hot spot's x is 33405, past the 16-bit range
  // Cut to 16 bits, 33405 would become -32131, which lies inside this rectangle, so the sum must
  // be compared at a wider range.
  Define(9, 'p', -32768, 0, -32000, 10);
  EXPECT_EQ(Hit(), 0);
}

TEST_F(ButtonTableTest, TheHighestDefinedSlotWinsAndEveryKindIsHit) {
  SetCursorShape(10, 10, 0, 0, ArrowPicture);
  MoveCursor(50, 50);
  Define(3, 't', 0, 0, 100, 100);
  // Slot 60 is defined after 121 and still loses to it: the number decides, not the order of
  // definition.
  Define(121, 'm', 40, 40, 60, 60);
  Define(60, 'r', 45, 45, 55, 55);
  EXPECT_EQ(Hit(), 121);
  Define(150, 'p', 50, 50, 50, 50);
  EXPECT_EQ(Hit(), 150);
  // Deleting the two highest slots uncovers the next one that holds the point.
  DeleteButton(150);
  DeleteButton(121);
  EXPECT_EQ(Hit(), 60);
  Define(60, 'z', 45, 45, 55, 55);
  EXPECT_EQ(Hit(), 60) << "a kind that is not drawn is hit all the same";
}

TEST_F(ButtonTableTest, DeleteEmptiesTheSlotAndFillsItsRectangleInScreenBackground) {
  ClearScreen(3);
  // The surroundings get another colour than the background set by ClearScreen, so the test can
  // tell which of the two the deletion fills with.
  FillRect(0, 0, 200, 200, 12);
  SetCursorShape(10, 10, 0, 0, ArrowPicture);
  MoveCursor(95, 95);  // the cursor overlaps the button's corner
  Define(4, 't', 100, 100, 150, 120);
  DeleteButton(4);
  EXPECT_TRUE(SameSlot(Slot(4), ButtonSlot{}));
  EXPECT_EQ(Pixel(100, 100), 14) << "the cursor is shown again, on top";
  // The cursor covers (95, 95) to (104, 104) and so hides part of the area checked next.
  HideCursor();
  EXPECT_TRUE(RectIs(100, 100, 150, 120, 3));
  // These three points lie one pixel outside the rectangle. The first was also under the cursor,
  // so hiding it must put back 12.
  EXPECT_EQ(Pixel(99, 99), 12);
  EXPECT_EQ(Pixel(151, 121), 12);
  EXPECT_EQ(Pixel(99, 110), 12);
}

TEST_F(ButtonTableTest, DeletingAnEmptySlotDrawsNothingAndLeavesTheCursorAlone) {
  SetCursorShape(10, 10, 0, 0, ArrowPicture);
  MoveCursor(10, 10);
  // Both counts are taken after the cursor is placed, so that only DeleteButton can change them.
  const std::uint64_t writes = host.Vga().WriteCount();
  const std::uint64_t parks = host.Mouse().PositionsSet();
  DeleteButton(8);
  EXPECT_EQ(host.Vga().WriteCount(), writes);
  EXPECT_EQ(host.Mouse().PositionsSet(), parks) << "a hide and show would park the driver";
}

// Each button operation that hides and shows the cursor itself, called inside a program's
// CursorHidden scope before or after the program's own drawing under the cursor: the scope
// and the call agree, so the cursor is shown once at the scope's end, over the program's
// drawing, and leaves no picture of itself behind when it is hidden (moved away).
TEST_F(ButtonTableTest, ButtonOperationsInsideACursorHiddenScopeLeaveNoCursorBehind) {
  struct Case {
    const char* name;
    std::function<void()> operation;
    int face;  // what the button's rectangle shows afterwards
  };
  // The faces are 3, the screen background left by a deletion, 1, the fill colour of the normal
  // look, and 14, the text colour that fills an inverted menu item.
  const Case cases[] = {
      {"DeleteButton", [] { DeleteButton(4); }, 3},
      {"DrawButton", [] { DrawButton(4); }, 1},
      {"DrawButtons", [] { DrawButtons(3, 5); }, 1},
      {"PressButton", [] { PressButton(4); }, 14},
      {"PressButton of the normal look", [] { PressButton(-4); }, 1},
  };
  for (const Case& c : cases) {
    for (const bool operationFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (operationFirst ? ", then the drawing" : ", after it"));
      // Clears the screen, which needs the cursor hidden; the HideCursor at the end of each round
      // provides that for the next.
      ArrowOverSlot4('m', 100, 100, 150, 120);
      {
        const CursorHidden hidden;
        if (operationFirst) c.operation();
        // Covers the cursor's whole area. Had the operation before it shown the cursor, the pixels
        // saved at that moment would be older than this fill and would come back when the cursor
        // is hidden.
        FillRect(290, 290, 330, 330, 10);
        if (!operationFirst) c.operation();
      }
      EXPECT_EQ(Pixel(300, 300), 8) << "the cursor is shown at the scope's end";
      EXPECT_EQ(Pixel(309, 300), 10) << "over the program's drawing";
      HideCursor();
      EXPECT_TRUE(RectIs(290, 290, 330, 330, 10)) << "no cursor picture left";
      // The label's five cells end at (140, 111), so this point shows the button's background and
      // no glyph.
      EXPECT_EQ(Pixel(145, 118), c.face) << "the operation drew";
    }
  }
}

// Scopes nest and may end in either order (held in optionals): the first hides the cursor,
// the last to end shows it, a button operation between draws with it hidden.
TEST_F(ButtonTableTest, NestedCursorHiddenScopesEndingInEitherOrderShowTheCursorOnce) {
  for (const bool outerEndsFirst : {true, false}) {
    SCOPED_TRACE(outerEndsFirst ? "the outer scope ends first" : "the inner scope ends first");
    ArrowOverSlot4('t', 295, 295, 340, 320);
    // Plain local objects are destroyed in reverse order of construction; optionals let the outer
    // scope end first.
    std::optional<CursorHidden> outer;
    std::optional<CursorHidden> inner;
    outer.emplace();
    inner.emplace();
    // The rectangle contains the cursor's place, so the deletion fills (300, 300) with 3, while a
    // visible arrow would show 8 there.
    DeleteButton(4);
    EXPECT_EQ(Pixel(300, 300), 3) << "hidden while a scope is open";
    (outerEndsFirst ? outer : inner).reset();
    EXPECT_EQ(Pixel(300, 300), 3) << "still hidden: one scope is open";
    (outerEndsFirst ? inner : outer).reset();
    EXPECT_EQ(Pixel(300, 300), 8) << "shown by the last";
    HideCursor();
    EXPECT_TRUE(RectIs(290, 290, 350, 330, 3)) << "no cursor picture left";
  }
}

}  // namespace
}  // namespace tesseral

/*
 * Checks how menus are laid out in the shared button records, drawn and made clickable, first for
 * the built-in menus and then for a program's own. MenuCatalogue fills the records without
 * drawing, MenuButtons also draws and registers the items, and OpenMenu paints the menu's area as
 * well; they return the header's record number, or 0 for an unknown name. The header holds the
 * area and the range of item records that follow it. A drop-down takes its place from a bar item's
 * record, so the bar has to be laid out first. The built-in column and drop-down menus share
 * header 30, and laying one out overwrites the one before.
 */
#include "tesseral/widgets/menus.h"

#include <string>
#include <vector>

#include "support/dialog_fixture.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/typed.h"

namespace tesseral {
namespace {

using testing::DialogTest;

// Both corners are inside the rectangle. Neighbours in a bar therefore share a column, as 9 to 57
// and 57 to 113 do, while items of a column do not share a row.
struct Rect {
  int x1, y1, x2, y2;
  bool operator==(const Rect&) const = default;
};

std::string TextOf(const BtnRec& rec) {
  return std::string(BtnLabel(rec));
}

class MenusTest : public DialogTest {
 protected:
  const BtnRec& Rec(int i) const { return toolkit.widgets.Btns[static_cast<std::size_t>(i)]; }
  Rect RectOf(int i) const {
    const BtnRec& r = Rec(i);
    return {r.x1, r.y1, r.x2, r.y2};
  }
  // The slot under a hot spot at (x, y), found by a poll.
  std::int16_t HitAt(int x, int y) {
    // The cursor is left hidden, so the tests make their screen checks before the first call.
    HideCursor();
    MoveCursor(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    return PollButtons();
  }
};

TEST_F(MenusTest, TheCatalogueLaysOutItsFourMenus) {
  struct Item {
    const char* label;
    Rect rect;
  };
  struct Case {
    const char* name;
    int header;
    // A drop-down's area ends with its last item: seven items of 13 rows from row 14 end at 104.
    // Colorselect has a fixed area instead, whose bottom 328 lies below its last item's 308.
    Rect area;
    std::vector<Item> items;  // the first, the second and the last
    int count, labelColour, backColour;
  };
  // The drop-down menus hang from the bar, so the bar is laid out first.
  const Case cases[] = {
      {"Main",
       20,
       {1, 1, 638, 12},
       {{" eXit", {9, 1, 57, 12}}, {" Mouse", {57, 1, 113, 12}}, {" About", {233, 1, 289, 12}}},
       5,
       1,
       7},
      {"MainBoxes",
       30,
       {177, 13, 256, 104},
       {{" Blue", {177, 14, 256, 26}},
        {" Green", {177, 27, 256, 39}},
        {" White", {177, 92, 256, 104}}},
       7,
       1,
       7},
      {"MainMouse",
       30,
       {57, 13, 177, 65},
       {{" Default Arrow", {57, 14, 177, 26}},
        {" Target", {57, 27, 177, 39}},
        {" Carat", {57, 53, 177, 65}}},
       4,
       1,
       7},
      {"Colorselect",
       30,
       {10, 100, 144, 328},
       {{" Dark Black", {10, 101, 144, 113}},
        {" Dark Blue", {10, 114, 144, 126}},
        {" Bright White", {10, 296, 144, 308}}},
       16,
       1,
       11},
  };
  const auto screen = Screen();
  // Each case is checked before the next is laid out, because the last three write to the same
  // records from 30 on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MenuCatalogue(c.name), c.header);
    const BtnRec& h = Rec(c.header);
    EXPECT_EQ(RectOf(c.header), c.area);
    // The two parameters mean different things by record: in a header they are the first and last
    // item, 21 and 25 for "Main", and in an item the label and face colours.
    EXPECT_EQ(h.paramA, c.header + 1);
    EXPECT_EQ(h.paramB, c.header + c.count);
    EXPECT_EQ(TextOf(h), c.name);
    const int indexes[] = {c.header + 1, c.header + 2, c.header + c.count};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(TextOf(Rec(indexes[k])), c.items[static_cast<std::size_t>(k)].label);
      EXPECT_EQ(RectOf(indexes[k]), c.items[static_cast<std::size_t>(k)].rect) << indexes[k];
    }
    for (int i = c.header + 1; i <= c.header + c.count; ++i) {
      EXPECT_EQ(Rec(i).paramA, c.labelColour) << i;
      EXPECT_EQ(Rec(i).paramB, c.backColour) << i;
      // The bar is left out because its items stand side by side in the same rows.
      if (i > c.header + 1 && c.header == 30) {
        EXPECT_EQ(Rec(i).y1, Rec(i - 1).y2 + 1) << "items of a column neither overlap nor gap";
      }
    }
  }
  EXPECT_TRUE(Screen() == screen) << "the catalogue draws nothing";
  for (int s = 1; s < kButtonSlots; ++s) EXPECT_EQ(Slot(s).kind, 0) << s;
}

TEST_F(MenusTest, TheBarItemsAreEightPixelsACharacterPlusEight) {
  MenuCatalogue("Main");
  const char* labels[] = {" eXit", " Mouse", " Colors", " Boxes", " About"};
  int x = 9;
  for (int i = 21; i <= 25; ++i) {
    // " eXit" has 5 characters and is 48 wide, from 9 to 57; " Colors" has 7 and is 64 wide, from
    // 113 to 177.
    const int width = 8 * static_cast<int>(std::string(labels[i - 21]).size()) + 8;
    EXPECT_EQ(TextOf(Rec(i)), labels[i - 21]);
    EXPECT_EQ(RectOf(i), (Rect{x, 1, x + width, 12})) << "each starts where the one before ends";
    x += width;
  }
}

TEST_F(MenusTest, NamesOutsideTheCatalogueChangeNothing) {
  // The lookups return 0 for an unknown name, yet 0 is also a real record. Giving it a rectangle
  // makes it show if that 0 were used as a header.
  SetBtn(0, 5, 100, 280, 252, 11, 1, "About TESSERAL");  // the text box's parameters
  MenuCatalogue("Colorselect");
  PaintBusy(0, 90, 300, 260);  // where entry 0 taken as a header would paint
  const auto before = toolkit.widgets.Btns;
  const auto screen = Screen();
  // Near misses: other case, a bar item's label in place of a menu's name, a trailing space and an
  // empty name.
  for (const char* name : {"main", "MAIN", " Colors", "Colorselect ", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(MenuCatalogue(name), 0);
    EXPECT_EQ(OpenMenu(name), 0);
    EXPECT_EQ(MenuButtons(name), 0);
  }
  // The view is five characters long with a zero at the end. A comparison that stopped at the zero
  // would take it for "Main".
  EXPECT_EQ(MenuCatalogue(std::string_view("Main\0", 5)), 0) << "compared whole";
  for (int i = 0; i < kBtnRecords; ++i) {
    const BtnRec& a = Rec(i);
    const BtnRec& b = before[static_cast<std::size_t>(i)];
    EXPECT_TRUE(a.x1 == b.x1 && a.x2 == b.x2 && a.y1 == b.y1 && a.y2 == b.y2 &&
                a.paramA == b.paramA && a.paramB == b.paramB && a.text == b.text)
        << i;
  }
  for (int s = 1; s < kButtonSlots; ++s) EXPECT_EQ(Slot(s).kind, 0) << s;
  EXPECT_TRUE(Screen() == screen) << "an unknown menu painted something";
}

TEST_F(MenusTest, OpenMenuPaintsTheBarAndItsItemsAndOwnsTheSharedColumn) {
  EXPECT_EQ(OpenMenu("Main"), 20);
  for (int s = 21; s <= 25; ++s) EXPECT_EQ(Slot(s).kind, 'm') << s;
  EXPECT_TRUE(SeenRectIs(290, 1, 638, 12, 7)) << "the bar beyond the items";
  EXPECT_TRUE(SeenRectIs(1, 1, 8, 12, 7)) << "the bar before the first item";
  // A label starts one pixel right of its item's left edge, so " eXit" at 9 has its text at 10.
  EXPECT_TRUE(ShowsText(" eXit", 10, 1, 1, 7));
  EXPECT_TRUE(ShowsText(" Colors", 114, 1, 1, 7));
  EXPECT_TRUE(ShowsText(" About", 234, 1, 1, 7));
  // Nothing outside the bar may be lit except in the corner where the mouse arrow stands.
  for (auto [x, y] : LitPixels()) {
    const bool inBar = x >= 1 && x <= 638 && y >= 1 && y <= 12;
    const bool inArrow = x >= 600 && y >= 440;
    ASSERT_TRUE(inBar || inArrow) << x << "," << y;
  }
  const auto screen = Screen();
  EXPECT_EQ(OpenMenu("Main"), 20);
  EXPECT_TRUE(Screen() == screen) << "opening the bar again repaints it the same";

  struct Case {
    int x, hit;
  };
  // The column two items share belongs to the right-hand one: x 57 ends " eXit" and starts "
  // Mouse", and the hit is 22. The last item has no neighbour and keeps its own last column, 289.
  for (Case c : {Case{8, 0},
                 {9, 21},
                 {56, 21},
                 {57, 22},
                 {112, 22},
                 {113, 23},
                 {177, 24},
                 {289, 25},
                 {290, 0}}) {
    EXPECT_EQ(HitAt(c.x, 5), c.hit) << "x " << c.x;
  }
  EXPECT_EQ(HitAt(113, 13), 0) << "below the bar";
}

TEST_F(MenusTest, MenuButtonsDrawsTheDropDownItemsWithoutTheirArea) {
  // "MainBoxes" hangs from the bar's " Boxes" item, so its left edge 177 exists only once the bar
  // is laid out.
  OpenMenu("Main");
  HideCursor();
  // Colour 4 differs from the menu's face colour 7, so whatever the menu leaves unpainted can be
  // told apart.
  FillRect(150, 13, 300, 120, 4);  // what lies beneath the drop-down menu
  ShowCursor();
  EXPECT_EQ(MenuButtons("MainBoxes"), 30);
  for (int s = 31; s <= 37; ++s) EXPECT_EQ(Slot(s).kind, 'm') << s;
  EXPECT_TRUE(SeenRectIs(177, 13, 256, 13, 4)) << "the header's top row is not painted";
  EXPECT_TRUE(ShowsText(" Blue", 178, 14, 1, 7));
  EXPECT_TRUE(ShowsText(" White", 178, 92, 1, 7));
  EXPECT_TRUE(SeenRectIs(150, 14, 176, 104, 4));
  EXPECT_TRUE(SeenRectIs(257, 14, 300, 104, 4));
  EXPECT_TRUE(SeenRectIs(177, 105, 256, 120, 4));
  // Row 92 is the top of the seventh item: 14 + 6 * 13 = 92, record 37. Row 105 is just below its
  // bottom, 104.
  EXPECT_EQ(HitAt(200, 92), 37);
  EXPECT_EQ(HitAt(200, 105), 0);
}

TEST_F(MenusTest, OpenMenuOnADropDownMenuPaintsOnlyItsItemsArea) {
  OpenMenu("Main");
  // If "MainMouse" kept that bottom, its area would be painted over rows 66 to 328, which the
  // check down to row 400 would catch.
  MenuCatalogue("Colorselect");  // leaves header 30 reaching down to row 328
  HideCursor();
  FillRect(0, 13, 400, 400, 4);
  ShowCursor();
  EXPECT_EQ(OpenMenu("MainMouse"), 30);
  // Four items of 13 rows from row 14 end at 14 + 52 - 1 = 65.
  EXPECT_EQ(Rec(30).y2, 65) << "the last item's bottom";
  EXPECT_TRUE(SeenRectIs(57, 13, 177, 13, 7)) << "the header's top row";
  EXPECT_TRUE(ShowsText(" Carat", 58, 53, 1, 7));
  EXPECT_TRUE(SeenRectIs(57, 66, 177, 400, 4)) << "nothing below the last item";
  EXPECT_TRUE(SeenRectIs(0, 13, 56, 400, 4));
  EXPECT_TRUE(SeenRectIs(178, 13, 400, 400, 4));
}

TEST_F(MenusTest, ALaterColumnMenuReusesTheSharedRecords) {
  OpenMenu("Main");
  MenuCatalogue("MainBoxes");
  EXPECT_EQ(MenuCatalogue("MainMouse"), 30);
  EXPECT_EQ(TextOf(Rec(30)), "MainMouse");
  // This bounds the menu. Records 35 to 37 still hold the last three items of "MainBoxes", but
  // they lie past the header's range.
  EXPECT_EQ(Rec(30).paramB, 34);
  EXPECT_EQ(TextOf(Rec(31)), " Default Arrow");
  EXPECT_EQ(TextOf(Rec(34)), " Carat");
  EXPECT_EQ(RectOf(31), (Rect{57, 14, 177, 26}));
  const char* kept[] = {" Magenta", " Yellow", " White"};
  for (int i = 35; i <= 37; ++i) {
    EXPECT_EQ(TextOf(Rec(i)), kept[i - 35]) << "not part of the new menu";
    EXPECT_EQ(RectOf(i).x1, 177) << i;
  }
}

TEST_F(MenusTest, DropDownMenusBuiltBeforeTheBarHangFromRecordsOfZero) {
  EXPECT_EQ(MenuCatalogue("MainBoxes"), 30);
  // The bar's record is still all zeros, so the left edge is 0 and the top 0 + 1. Seven items from
  // row 2 end at 2 + 7 * 13 - 1 = 92.
  EXPECT_EQ(RectOf(30), (Rect{0, 1, 79, 92}));
  EXPECT_EQ(RectOf(31), (Rect{0, 2, 79, 14}));
}

// A program's own bar along the top, with a drop-down below its second item and a column.
MenuDefinition OwnBar() {
  MenuDefinition bar;
  bar.name = "Bar";
  bar.header = 60;
  bar.labels = {" eXit", " File", " Help"};
  SetMenuColours(bar, Colour::kWhite, Colour::kBlue);
  bar.layout = MenuLayout::kBar;
  SetMenuArea(bar, {1, 1, 638, 12});
  return bar;
}
MenuDefinition OwnDropDown() {
  MenuDefinition file;
  file.name = "File";
  file.header = 70;
  file.labels = {" Open", " Save", " Close"};
  file.layout = MenuLayout::kDropDown;
  // This is the record number of a bar item, so it has to follow the bar's header and label order.
  file.below = 62;  // " File"
  file.width = 100;
  return file;
}

TEST_F(MenusTest, AProgramsOwnMenusAreLaidOutLikeTheCatalogues) {
  ASSERT_TRUE(AddMenu(OwnBar()));
  ASSERT_TRUE(AddMenu(OwnDropDown()));
  MenuDefinition column;
  column.name = "Column";
  column.header = 100;
  column.labels = {" One", " Two"};
  column.layout = MenuLayout::kColumn;
  SetMenuArea(column, {300, 200, 400, 260});
  ASSERT_TRUE(AddMenu(column));

  // Opening the bar comes before "File" is laid out below, since that reads record 62 for its
  // position.
  EXPECT_EQ(OpenMenu("Bar"), 60);
  EXPECT_EQ(RectOf(60), (Rect{1, 1, 638, 12}));
  EXPECT_EQ(RectOf(61), (Rect{9, 1, 57, 12}));
  EXPECT_EQ(RectOf(62), (Rect{57, 1, 105, 12}));
  EXPECT_EQ(RectOf(63), (Rect{105, 1, 153, 12}));
  EXPECT_TRUE(SeenRectIs(154, 1, 638, 12, 1)) << "the bar painted in its own colour";
  EXPECT_TRUE(ShowsText(" File", 58, 1, 15, 1));
  for (int s = 61; s <= 63; ++s) EXPECT_EQ(Slot(s).kind, 'm') << s;

  EXPECT_EQ(MenuButtons("File"), 70);
  // Left edge and top come from record 62, at 57 and 12 + 1. The right edge is 57 + 100, and three
  // items of 13 rows end at 52.
  EXPECT_EQ(RectOf(70), (Rect{57, 13, 157, 52})) << "below the File item, down to its last item";
  EXPECT_EQ(RectOf(71), (Rect{57, 14, 157, 26}));
  EXPECT_EQ(RectOf(73), (Rect{57, 40, 157, 52}));
  EXPECT_EQ(TextOf(Rec(73)), " Close");
  EXPECT_EQ(Rec(71).paramA, 1) << "the default colours";
  EXPECT_EQ(Rec(71).paramB, 7);

  EXPECT_EQ(MenuCatalogue("Column"), 100);
  // A column's first item starts one row below the area's top, 201 for 200, and takes the area's
  // full width.
  EXPECT_EQ(RectOf(101), (Rect{300, 201, 400, 213}));
  EXPECT_EQ(RectOf(102), (Rect{300, 214, 400, 226}));

  column.labels = {" Only"};
  ASSERT_TRUE(AddMenu(column)) << "the program's own menu is replaced";
  EXPECT_EQ(MenuCatalogue("Column"), 100);
  EXPECT_EQ(Rec(100).paramB, 101);
}

TEST_F(MenusTest, TheCatalogueKeepsItsOwnMenus) {
  MenuDefinition main = OwnBar();
  main.name = "Main";
  EXPECT_FALSE(AddMenu(main));
  ASSERT_TRUE(AddMenu(OwnBar()));
  EXPECT_EQ(MenuCatalogue("Main"), 20);
  EXPECT_EQ(RectOf(21), (Rect{9, 1, 57, 12}));
  EXPECT_EQ(TextOf(Rec(21)), " eXit");
  // The label and rectangle above would be the same for the program's bar, whose face is colour 1.
  // Face colour 7 shows that the built-in menu was laid out.
  EXPECT_EQ(Rec(21).paramB, 7);
  EXPECT_EQ(MenuCatalogue("bar"), 0) << "own names are compared exactly too";
}

TEST_F(MenusTest, MenusThatCouldNotBeBuiltAreRefused) {
  struct Case {
    const char* why;
    MenuDefinition menu;
  };
  // Each case alters one field of a definition that is otherwise accepted, so a refusal can be put
  // down to that field.
  auto with = [](auto change) {
    MenuDefinition m = OwnDropDown();
    change(m);
    return m;
  };
  const Case cases[] = {
      {"no name", with([](MenuDefinition& m) { m.name.clear(); })},
      {"no items", with([](MenuDefinition& m) { m.labels.clear(); })},
      {"the text box's record as header", with([](MenuDefinition& m) { m.header = 0; })},
      {"a negative header", with([](MenuDefinition& m) { m.header = -5; })},
      {"items past the last slot", with([](MenuDefinition& m) { m.header = 148; })},
      {"below no record", with([](MenuDefinition& m) { m.below = 0; })},
      {"below past the records", with([](MenuDefinition& m) { m.below = 152; })},
      {"a negative width", with([](MenuDefinition& m) { m.width = -1; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(AddMenu(c.menu));
    EXPECT_EQ(MenuCatalogue(c.menu.name), 0);
  }
  // A refused definition must not be stored either.
  EXPECT_TRUE(toolkit.widgets.ownMenus.empty());
  // Three items after header 147 take 148 to 150, the last slot. Header 148 above would need 151.
  EXPECT_TRUE(AddMenu(with([](MenuDefinition& m) { m.header = 147; }))) << "items up to 150";
}

}  // namespace
}  // namespace tesseral

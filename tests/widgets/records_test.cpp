#include "tesseral/widgets/records.h"

#include <string>
#include <vector>

#include "support/dialog_fixture.h"
#include "support/keystrokes.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/widgets/choose_list.h"
#include "tesseral/widgets/form.h"
#include "tesseral/widgets/menus.h"

namespace tesseral {
namespace {

using testing::DialogTest;

using namespace testing::key;

class RecordsTest : public DialogTest {
 protected:
  // A column of n items from record header + 1.
  static MenuDefinition Column(std::string name, std::int16_t header, int n) {
    MenuDefinition m{.name = std::move(name),
                     .header = header,
                     .layout = MenuLayout::kColumn,
                     .x1 = 20,
                     .y1 = 20,
                     .x2 = 200,
                     .y2 = 400};
    for (int i = 1; i <= n; ++i) m.labels.push_back(" Item " + std::to_string(i));
    return m;
  }
};

TEST_F(RecordsTest, TakenRecordsAvoidTheWidgetsAndEachOther) {
  struct Case {
    int count;
    RecordsFrom from;
    RecordRange expected;
  };
  const Case cases[] = {
      {19, RecordsFrom::kLow, {1, 19}},
      {3, RecordsFrom::kLow, {26, 28}},      // past the built-in bar's 20..25
      {10, RecordsFrom::kHigh, {130, 139}},  // below the message boxes
      {5, RecordsFrom::kHigh, {116, 120}},   // 126..129 too few, 121..125 the widgets'
      {9, RecordsFrom::kHigh, {107, 115}},
      {80, RecordsFrom::kLow, {}},  // no run that long is left
      {0, RecordsFrom::kLow, {}},
  };
  for (const Case& c : cases) {
    const RecordRange got = TakeRecords(c.count, "a test", c.from);
    EXPECT_EQ(std::make_pair(got.first, got.last),
              std::make_pair(c.expected.first, c.expected.last))
        << c.count;
  }
  EXPECT_EQ(RecordUser(27), "a test");
  EXPECT_EQ(RecordUser(123), "the text box's arrows and close box");
  EXPECT_EQ(RecordUser(29), "");
  ReleaseRecords({27, 27});
  EXPECT_EQ(RecordUser(27), "");
  EXPECT_EQ(RecordUser(28), "a test") << "the rest of the run stays taken";
}

TEST_F(RecordsTest, ADefinitionOverAReservedOrTakenRecordIsRefusedWithItsReason) {
  ASSERT_TRUE(ClaimRecords({60, 69}, "the notes list"));
  ASSERT_TRUE(AddMenu(Column("Short", 80, 3)));
  struct Case {
    const char* why;
    MenuDefinition menu;
    std::string reason;
  };
  // A clash with taken records is reported as the overlap alone: "Over" ends at 61, so 60..61 is
  // named out of 60..69. A reserved block is named whole, as 121..122 is for "Long". That menu
  // also crosses the notes list and "Short", yet the reserved block is the one reported.
  const Case cases[] = {
      {"over the selection list's buttons", Column("Long", 20, 101),
       "the menu \"Long\" needs records 20..121, but records 121..122 are reserved for the "
       "selection list's OK and Quit buttons"},
      {"over a program's records", Column("Over", 55, 6),
       "the menu \"Over\" needs records 55..61, but records 60..61 are taken by the notes list"},
      {"over another menu", Column("Other", 82, 2),
       "the menu \"Other\" needs records 82..84, but records 82..83 are taken by the menu "
       "\"Short\""},
      {"over the message boxes", Column("Low", 138, 4),
       "the menu \"Low\" needs records 138..142, but records 140..141 are reserved for the "
       "message boxes' buttons"},
      {"no items", Column("Empty", 90, 0), "the menu has no items"},
  };
  for (const Case& c : cases) {
    const Outcome added = AddMenu(c.menu);
    EXPECT_FALSE(added) << c.why;
    EXPECT_EQ(added.Reason(), c.reason) << c.why;
    // A refused menu must not stay behind in the catalogue, where 0 means that the name is
    // unknown.
    EXPECT_EQ(MenuCatalogue(c.menu.name), 0) << c.why;
  }
  EXPECT_EQ(ClaimRecords({0, 0}).Reason(), "record 0 is reserved for the text box's parameters");

  // The menu's own records may be used again by the menu of that name.
  ASSERT_TRUE(AddMenu(Column("Short", 80, 5)));
  EXPECT_EQ(RecordUser(85), "the menu \"Short\"");
  ASSERT_TRUE(AddMenu(Column("Short", 100, 2)));
  EXPECT_EQ(RecordUser(85), "") << "given back when the menu moved";
}

// A column as long as a selection list can take closes as a list should.
TEST_F(RecordsTest, TheLongestColumnBelowTheListsButtonsStillCloses) {
  // The header at 20 and 100 items end at record 120, right below the list's reserved buttons at
  // 121..122.
  ASSERT_TRUE(AddMenu(Column("Hundred", 20, 100)));
  Key(kDown);
  Key(kEscape);
  std::int16_t chosen = 0;
  Run([&] { chosen = ChooseList("Hundred", 3); });
  // Escape gives back the item passed in, although Down had already moved the selection.
  EXPECT_EQ(chosen, 3);
  Key(kDown);
  Key(kEnter);
  Run([&] { chosen = ChooseList("Hundred", 100); });
  EXPECT_EQ(chosen, 1) << "Down from the last item comes round to the first";
}

TEST_F(RecordsTest, PlaceMenuFindsFreeRecordsForHeaderAndItems) {
  ASSERT_TRUE(ClaimRecords({1, 10}));
  MenuDefinition m = Column("Placed", 0, 4);
  // The free header is both returned and written into the definition, so AddMenu can take the same
  // definition afterwards.
  EXPECT_EQ(PlaceMenu(m), 11);
  EXPECT_EQ(m.header, 11);
  EXPECT_EQ(RecordUser(11), "") << "placing takes nothing";
  ASSERT_TRUE(AddMenu(m));
  MenuDefinition n = Column("Next", 0, 20);
  // The menu needs 21 records, and 16..19 is too short. The run 26..46 would just fit, so the
  // answer 47 shows that PlaceMenu keeps clear of the built-in menus' items as well as the bar.
  EXPECT_EQ(PlaceMenu(n), 47) << "past the built-in menus' 20..46";
}

// Refusals say their true cause, and a record someone took never reads as free.
TEST_F(RecordsTest, RefusalsNameTheTrueCause) {
  // A menu longer than every free run: PlaceMenu finds none, and AddMenu says why.
  MenuDefinition huge = Column("Huge", 0, 200);
  EXPECT_EQ(PlaceMenu(huge), 0);
  EXPECT_EQ(AddMenu(huge).Reason(),
            "the menu \"Huge\" needs 201 records for its header and 200 items, more than the 150 "
            "that can be clicked");
  MenuDefinition eighty = Column("Eighty", 0, 80);
  EXPECT_EQ(PlaceMenu(eighty), 0);
  EXPECT_EQ(AddMenu(eighty).Reason(),
            "the menu \"Eighty\" needs 81 consecutive free records for its header and items, and "
            "no free run is that long");
  EXPECT_EQ(AddMenu(Column("Zero", 0, 3)).Reason(), "its header record 0 is below 1")
      << "a short menu placed at 0 by hand";

  // An empty owner is the program: the record reads as taken, the refusal names a taker.
  const RecordRange nameless = TakeRecords(2, "");
  ASSERT_FALSE(nameless.Empty());
  EXPECT_EQ(RecordUser(nameless.first), "the program");
  EXPECT_EQ(AddMenu(Column("Over", nameless.first, 1)).Reason(),
            "the menu \"Over\" needs records 1..2, but records 1..2 are taken by the program");
  ASSERT_TRUE(ClaimRecords({5, 6}, ""));
  EXPECT_EQ(RecordUser(6), "the program");
  EXPECT_EQ(ClaimRecords({6, 7}, "another").Reason(), "record 6 is taken by the program");
}

// A menu of the program's may be replaced while it is closed, never while it is open: the
// open menu's slots would lie on records given back.
TEST_F(RecordsTest, AMenuOpenIsNotReplaced) {
  ASSERT_TRUE(AddMenu(Column("Menu", 80, 3)));
  ASSERT_TRUE(AddMenu(Column("Menu", 80, 4))) << "closed: replaced";
  ASSERT_EQ(OpenMenu("Menu"), 80);
  const Outcome again = AddMenu(Column("Menu", 100, 2));
  EXPECT_FALSE(again);
  EXPECT_EQ(again.Reason(),
            "a menu named \"Menu\" is open (records 80..84); close it before replacing it");
  EXPECT_EQ(RecordUser(84), "the menu \"Menu\"") << "the open menu keeps its records";
  EXPECT_EQ(RecordUser(100), "");
  for (int i = 81; i <= 84; ++i) DeleteButton(static_cast<std::int16_t>(i));
  EXPECT_TRUE(AddMenu(Column("Menu", 100, 2))) << "closed again: replaced";
}

// A form takes one record a control and one a radio option, labels included, in one run:
// at most the longest run TakeRecords can hand out, 74 (47..120).
TEST_F(RecordsTest, AFormsLimitIsTheLongestRunAndSaidInTheRefusal) {
  EXPECT_EQ(kFormMostControls, 74);
  Form fits(Rect{0, 0, 639, 479});
  for (int i = 0; i < 72; ++i) fits.AddLabel(8, static_cast<std::int16_t>(i * 6), "l");
  fits.AddRadioGroup(300, 10, {"a"});  // 73 and 74: the group and its option
  Key(kEnter);
  const FormResult ran = fits.Run();
  EXPECT_TRUE(ran.outcome) << ran.outcome.Reason();
  fits.AddLabel(8, 470, "one more");
  const FormResult refused = fits.Run();
  EXPECT_EQ(refused.outcome.Reason(),
            "the form has 75 controls and options, labels included; a form holds at most 74");
}

}  // namespace
}  // namespace tesseral

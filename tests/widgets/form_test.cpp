/*
 * Drives forms through scripted keys and clicks, then checks the pixels drawn, the result returned
 * and the button records released. Input and Then checks are queued first and play only once the
 * form runs, so each script must end in something that closes the form. RunForm does the running
 * for most cases and compares the screen before and after. Expected coordinates follow from the
 * form's layout, so moving a control means recomputing them.
 */
#include "tesseral/widgets/form.h"

#include <string>

#include "support/dialog_fixture.h"
#include "support/keystrokes.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/records.h"

namespace tesseral {
namespace {

using platform::KeyStroke;
using testing::DialogTest;

using namespace testing::key;

constexpr int kFocus = 1, kFace = 7, kField = 15, kInk = 0;

// A note's form, laid out in rows: label, field; check box; label, three options; buttons.
struct NoteForm {
  Form form{Rect{150, 100, 490, 330}, "Note"};
  ControlId name, pinned, kind, ok, cancel;
  NoteForm() {
    // Rows start at (166, 124) and controls sit 72 to the right of the labels, which gives the x
    // of 238 used throughout.
    FormRows rows(form, 166, 124, 72);
    name = rows.TextField("Name:", 20, "Bread", 40);
    pinned = rows.CheckBox("Pinned");
    kind = rows.RadioGroup("Kind:", {"Plain", "Urgent", "Later"});
    ok = rows.Buttons({"OK", "Cancel"}, 0, 1);
    // Buttons returns the id of its first button and the others follow consecutively.
    cancel = ok + 1;
  }
};

class FormTest : public DialogTest {
 protected:
  FormTest() {
    ClearScreen(3);
    // The pattern reaches 10 pixels beyond the form on every side, so a restore that misses or
    // overruns the edge shows up.
    PaintBusy(140, 90, 500, 340);  // what the form covers, to be put back exactly
  }

  void Type(std::string_view text) {
    for (char c : text) Key(KeyStroke{static_cast<std::uint8_t>(c), 0});
  }
  // The focus frame, two pixels outside the rectangle, and nothing else in that colour there.
  bool FramedOutside(Rect r, int colour) const {
    return SeenOutlineIs(r.x1 - 2, r.y1 - 2, r.x2 + 2, r.y2 + 2, colour);
  }
  // The insertion point of a field at (x, y): a line left of the cell boundary `column`.
  bool CaretAt(int x, int y, int column) const {
    // Cells are 8 wide and text starts 4 pixels into the field, so the line falls on the last
    // pixel column of the preceding cell: column 5 of a field at 238 is x 281, inside the cell of
    // the fifth character. That is why text checks leave out the character before the insertion
    // point.
    return SeenRectIs(x + 3 + 8 * column, y + 3, x + 3 + 8 * column, y + 14, kInk);
  }
  // Queue all input before calling this, as the form runs to its end in here.
  FormResult RunForm(Form& form) {
    FormResult result;
    const Planes before = Screen();
    Run([&] { result = form.Run(); });
    EXPECT_TRUE(Screen() == before) << "the form put back what it covered";
    return result;
  }
};

TEST_F(FormTest, FilledAndSubmittedByKeysAlone) {
  NoteForm note;
  Then([&] {
    EXPECT_TRUE(ShowsText("Note", 154, 102, kFace, -1)) << "the title";
    EXPECT_TRUE(ShowsText("Name:", 166, 127, kInk, -1));
    EXPECT_TRUE(ShowsText("Brea", 242, 127, kInk, kField)) << "the d under the insertion point";
    EXPECT_TRUE(FramedOutside(note.form.Bounds(note.name), kFocus)) << "the field has the focus";
    EXPECT_TRUE(CaretAt(238, 124, 5)) << "after the text";
    EXPECT_TRUE(SeenOutlineIs(237, 223, 271, 248, kInk)) << "OK is the default";
  });
  // One Backspace for each letter of "Bread".
  for (int i = 0; i < 5; ++i) Key(kBackspace);
  Type("Milk");
  Key(kTab);
  Then([&] {
    EXPECT_TRUE(FramedOutside(note.form.Bounds(note.pinned), kFocus));
    EXPECT_TRUE(FramedOutside(note.form.Bounds(note.name), kFace)) << "the old frame is gone";
    EXPECT_TRUE(SeenRectIs(241, 127, 241, 138, kField)) << "and the insertion point";
    EXPECT_TRUE(SeenRectIs(240, 156, 245, 161, kField)) << "not ticked";
  });
  Key(kSpace);
  Then([&] { EXPECT_FALSE(SeenRectIs(240, 156, 245, 161, kField)) << "ticked"; });
  Key(kTab);
  Then([&] { EXPECT_TRUE(SeenOutlineIs(237, 178, 300, 192, kFocus)) << "the first option"; });
  // Down moves only the focus frame; the selection waits for Space. Options are 14 pixels apart,
  // so neighbouring frames share the line at y 192.
  Key(kDown);
  Then([&] {
    EXPECT_TRUE(SeenOutlineIs(237, 192, 300, 206, kFocus)) << "the second option framed";
    EXPECT_EQ(Seen(242, 183), 0) << "the first still selected (its dot)";
    EXPECT_NE(Seen(242, 197), 0);
  });
  Key(kSpace);
  Then([&] {
    EXPECT_EQ(Seen(242, 197), 0) << "the second selected";
    EXPECT_NE(Seen(242, 183), 0);
  });
  // The focus is still on the options, so Enter presses the default button.
  Key(kEnter);
  const FormResult r = RunForm(note.form);
  ASSERT_TRUE(r.outcome) << r.outcome.Reason();
  EXPECT_EQ(r.button, note.ok);
  EXPECT_EQ(r.label, "OK");
  EXPECT_FALSE(r.cancelled);
  // One value per control, buttons included, indexed by ControlId.
  ASSERT_EQ(r.values.size(), static_cast<std::size_t>(note.form.Count()));
  EXPECT_EQ(r.values[note.name].text, "Milk");
  EXPECT_TRUE(r.values[note.pinned].checked);
  EXPECT_EQ(r.values[note.kind].choice, 1);
  for (int s = 1; s <= 150; ++s) EXPECT_EQ(Slot(s).kind, 0) << s;
  EXPECT_EQ(RecordUser(139), "") << "the form's records are free again";
}

TEST_F(FormTest, FilledAndSubmittedByMouseAlone) {
  NoteForm note;
  Click(242, 158);  // the check box's square
  Click(280, 212);  // the label of "Later"
  Then([&] {
    EXPECT_TRUE(SeenOutlineIs(237, 206, 300, 220, kFocus)) << "the click moved the focus";
    EXPECT_TRUE(FramedOutside(note.form.Bounds(note.name), kFace));
  });
  // Text starts at 242, so x 258 is 16 pixels in: column 2.
  Click(258, 132);  // between "Br" and "ead"
  Then([&] { EXPECT_TRUE(CaretAt(238, 124, 2)); });
  Click(254, 235);  // OK
  FormResult r = RunForm(note.form);
  EXPECT_EQ(r.button, note.ok);
  EXPECT_EQ(r.values[note.name].text, "Bread");
  EXPECT_TRUE(r.values[note.pinned].checked);
  EXPECT_EQ(r.values[note.kind].choice, 2);

  // Run again, it starts from what it held; Cancel ends it as cancelled.
  Click(242, 158);
  Click(300, 235);
  r = RunForm(note.form);
  EXPECT_EQ(r.button, note.cancel);
  EXPECT_TRUE(r.cancelled);
  EXPECT_FALSE(r.values[note.pinned].checked);
  EXPECT_EQ(r.values[note.kind].choice, 2);
}

TEST_F(FormTest, EscapeCancelsAndShiftTabGoesRoundToTheLastButton) {
  NoteForm note;
  Key(kEscape);
  EXPECT_TRUE(RunForm(note.form).cancelled);

  // From the first control, one step back wraps round to Cancel.
  Key(kShiftTab);
  Then([&] { EXPECT_TRUE(SeenOutlineIs(280, 228, 336, 243, kFocus)) << "inside Cancel"; });
  Key(kEnter);  // the focused button, not the default
  const FormResult r = RunForm(note.form);
  EXPECT_EQ(r.button, note.cancel);
}

TEST_F(FormTest, ATextFieldIsEditedAtItsEndsAndPastItsWidth) {
  Form form(Rect{80, 80, 300, 160});
  const ControlId field = form.AddTextField(100, 100, 8, "", 12);
  // Ten characters in eight cells scroll by two, so "c" comes first and "j" lies under the
  // insertion point.
  Type("abcdefghij");
  Then([&] {
    EXPECT_TRUE(ShowsText("cdefghi", 104, 103, kInk, kField)) << "scrolled to the end";
    EXPECT_TRUE(CaretAt(100, 100, 8));
  });
  Key(kHome);
  Then([&] {
    EXPECT_TRUE(ShowsText("abcdefgh", 104, 103, kInk, kField));
    EXPECT_TRUE(CaretAt(100, 100, 0));
  });
  Key(kDelete);
  Key(kEnd);
  Then([&] { EXPECT_TRUE(ShowsText("cdefghi", 104, 103, kInk, kField)); });
  Key(kBackspace);
  Then([&] {
    EXPECT_TRUE(ShowsText("bcdefgh", 104, 103, kInk, kField)) << "fits again: not scrolled";
  });
  // Eight characters are left and the limit is twelve, so Q is dropped. The keys after it delete
  // "c" and put "-" in front.
  Type("XYZWQ");  // the twelfth character is the last
  Key(kHome);
  Key(kRight);
  Key(kRight);
  Key(kBackspace);
  Key(kLeft);
  Key(KeyStroke{'-', 0});
  Key(kEnter);  // a form without buttons ends by Enter
  const FormResult r = RunForm(form);
  EXPECT_EQ(r.button, -1);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(form.Text(field), "-bdefghiXYZW");
}

TEST_F(FormTest, ATextFieldHoldsEveryCodeTheFontHas) {
  Form form(Rect{80, 80, 300, 160});
  // The explicit length keeps the leading zero byte, where a plain literal would end.
  const std::string start("\x00\xff\x01 ", 4);
  const ControlId field = form.AddTextField(100, 100, 8, start);
  Key(KeyStroke{200, 0});
  Key(KeyStroke{0xE0, kUp.scan});  // the grey arrow's code comes as a character
  Key(kHome);                      // the insertion point out of the cells
  Then([&] { EXPECT_TRUE(ShowsText(start + "\xc8\xe0", 104, 103, kInk, kField)); });
  Key(kEscape);
  EXPECT_TRUE(RunForm(form).cancelled);
  // Escape cancels the form but does not undo the edits.
  EXPECT_EQ(form.Text(field), start + "\xc8\xe0");
}

TEST_F(FormTest, AFormWithoutFreeRecordsIsRefusedAndDrawsNothing) {
  // The claims leave only 121 to 125 and 140 to 141 free, so the longest run is five records.
  ASSERT_TRUE(ClaimRecords({1, 120}));
  ASSERT_TRUE(ClaimRecords({126, 139}));
  ASSERT_TRUE(ClaimRecords({142, 150}));
  NoteForm note;
  const Planes before = Screen();
  const FormResult r = note.form.Run();
  EXPECT_FALSE(r.outcome);
  EXPECT_EQ(r.outcome.Reason(), "no 10 consecutive free records for the form's controls");
  EXPECT_TRUE(Screen() == before);
}

}  // namespace
}  // namespace tesseral

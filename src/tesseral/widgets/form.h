// Forms: controls a program lays out by coordinates (or in rows with FormRows), run modally
// until one of their push buttons ends them, and read back.
//
// The controls, in the toolkit's look (the bevels of the box scheme in force, the 8x12 font,
// the form's colours):
//   label       static text
//   text field  one line in a sunken box, `chars` characters wide, with an insertion point;
//               typing inserts (codes 1..255 but Backspace, Tab, Enter and Escape; every
//               code 0..255 of the text is drawn as the font has it), Backspace, Delete,
//               Left, Right, Home and End edit and move, a click places the insertion point;
//               at most `maxLength` characters; a longer text than the field scrolls in it
//   check box   a sunken square with a tick and its label; a click or Space toggles it
//   radio group options one below the other, one of them selected (the radio button's
//               look; labels up to 32 characters); a click selects an option, Up and Down
//               move the focus frame among the options and Space selects the framed one
//   push button a text button (labels up to 32 characters); a row of them has a default
//               (Enter, from any control but another button; drawn with an outline in the
//               text colour) and may have a cancel button (Escape)
// Tab and Shift-Tab move the focus along the controls in the order they were added (labels
// are skipped); the focused control has a frame in the focus colour, and a click moves the
// focus to what it lands on. A click on a push button, or Space on a focused one, ends the
// form with it.
//
// Running, a form takes consecutive Btns records and button slots (TakeRecords, from the top,
// so that it wins over the screen beneath), one a control and one a radio option; it draws
// over its area, saved first, and puts back exactly what it covered when it closes (its
// area and any control reaching outside it). The records are given back at the close. A form
// opened over a running one (from a hook) takes records above the one beneath, so that the
// form on top wins the clicks on it. Ended by an exception (a hook that throws), or with its
// toolkit destroyed or another made current (NoToolkit), it cleans up the same way on its
// own toolkit, or not at all once that is gone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tesseral/core/types.h"
#include "tesseral/widgets/records.h"

namespace tesseral {

// The most controls and radio options a form holds, labels included (each takes a record):
// the longest run of records TakeRecords can hand out, 47..120.
inline constexpr int kFormMostControls = kLongestFreeRun;
static_assert(kFormMostControls == 74);

struct FormColours {
  Colour text = Colour::kBlack;      // labels, button labels, the text in fields
  Colour face = Colour::kLightGrey;  // the form, button faces, radio options
  Colour field = Colour::kWhite;     // inside text fields and check boxes
  Colour focus = Colour::kBlue;      // the focus frame
  Colour title = Colour::kBlue;      // the title bar, the title in the face colour
};

// A control's number in its form: 0 for the first added, in order.
using ControlId = int;

// What a control holds when the form ends.
struct ControlValue {
  std::string text{};    // a text field's text, a label's or button's label
  bool checked = false;  // a check box
  int choice = -1;       // a radio group: the selected option, 0 for the first
};

struct FormResult {
  Outcome outcome = Outcome::Done();   // refused: the form did not run (no free records)
  ControlId button = -1;               // the push button that ended the form; -1 when none did
  std::string label{};                 // its label
  bool cancelled = false;              // ended by the cancel button or Escape
  std::vector<ControlValue> values{};  // every control's value, by ControlId
};

class Form {
 public:
  // The form covers `area`; a title, when given, goes in a bar along its top.
  explicit Form(Rect area, std::string title = "", FormColours colours = {});

  // Each adds a control and returns its number. Coordinates are the screen's.
  ControlId AddLabel(std::int16_t x, std::int16_t y, std::string_view text);
  // The sunken box is 8 * chars + 8 pixels wide and 18 high from (x, y); chars is taken
  // within 1..78, maxLength within 0..4000 (a longer text is cut to it). The insertion point
  // starts at the end of the text.
  ControlId AddTextField(std::int16_t x, std::int16_t y, int chars, std::string_view text = "",
                         int maxLength = 255);
  // The square is 10 x 10 at (x, y + 1), its label 14 pixels right of x.
  ControlId AddCheckBox(std::int16_t x, std::int16_t y, std::string_view label,
                        bool checked = false);
  // Options 14 rows apart from (x, y); `selected` outside the options selects the first.
  ControlId AddRadioGroup(std::int16_t x, std::int16_t y, std::vector<std::string> options,
                          int selected = 0);
  // A row of buttons from (x, y), each 8 * label + 16 wide and 24 high, 6 apart; the numbers
  // are consecutive, the first returned. `defaultButton` and `cancelButton` count in the row
  // (-1: none); a row added later takes the form's default and cancel from it.
  ControlId AddButtons(std::int16_t x, std::int16_t y, std::vector<std::string> labels,
                       int defaultButton = 0, int cancelButton = -1);

  // Runs the form until a push button (or Enter, or Escape with a cancel button) ends it.
  // A form without push buttons ends by Enter (button -1) or Escape (cancelled). The focus
  // starts on `focus`, or the first control that takes it. Expects the cursor shown.
  // Refused, nothing drawn, for a form without controls, with more than kFormMostControls
  // controls and options, without a free run of records, or already running (Run from its
  // own hook); controls added while it runs join its next run.
  FormResult Run(ControlId focus = -1);

  // What the controls hold: before Run the values given, after it the values left.
  const ControlValue& Value(ControlId id) const;
  std::string_view Text(ControlId id) const { return Value(id).text; }
  bool Checked(ControlId id) const { return Value(id).checked; }
  int Choice(ControlId id) const { return Value(id).choice; }
  // Where the control lies (a radio group: all its options), and a radio option's row.
  Rect Bounds(ControlId id) const;
  Rect OptionBounds(ControlId id, int option) const;
  int Count() const { return static_cast<int>(controls_.size()); }
  Rect Area() const { return area_; }

  enum class Kind { kLabel, kTextField, kCheckBox, kRadioGroup, kButton };
  struct Control {
    Kind kind = Kind::kLabel;
    Rect rect{};
    ControlValue value{};
    std::vector<std::string> options{};  // a radio group's
    int chars = 0;                       // a text field's width in characters
    int maxLength = 0;
    int caret = 0;   // a text field's insertion point, 0..size
    int scroll = 0;  // the first character shown
    int mark = 0;    // a radio group's focused option
  };

 private:
  friend class FormRun;

  Rect area_;
  std::string title_;
  FormColours colours_;
  std::vector<Control> controls_;
  ControlId default_ = -1;
  ControlId cancel_ = -1;
  ControlValue none_;     // what a number of no control holds
  bool running_ = false;  // a run is under way (a hook may call Run again)
};

// Places controls in rows down a form: a label at the left of each row, the control in a
// column `labelWidth` pixels to its right. Each call returns the control's number and moves
// down by the rows it took.
class FormRows {
 public:
  FormRows(Form& form, std::int16_t x, std::int16_t y, std::int16_t labelWidth,
           std::int16_t rowHeight = 26);

  ControlId TextField(std::string_view label, int chars, std::string_view text = "",
                      int maxLength = 255);
  ControlId CheckBox(std::string_view label, bool checked = false);  // in the control column
  // One row an option, 14 pixels each; the label beside the first.
  ControlId RadioGroup(std::string_view label, std::vector<std::string> options, int selected = 0);
  ControlId Label(std::string_view text);  // across the row
  // A row of push buttons from the control column.
  ControlId Buttons(std::vector<std::string> labels, int defaultButton = 0, int cancelButton = -1);
  void Skip(std::int16_t pixels);
  std::int16_t Y() const { return y_; }

 private:
  Form& form_;
  std::int16_t x_;
  std::int16_t y_;
  std::int16_t labelWidth_;
  std::int16_t rowHeight_;
};

}  // namespace tesseral

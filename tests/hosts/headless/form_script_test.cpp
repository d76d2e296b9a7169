// A program of its own with a form, run headless by a script as its author would test it:
// the program never sets the display mode, and the script's expect lines see the form.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tesseral/hosts/headless/headless_run.h"
#include "tesseral/tesseral.h"

namespace tesseral {
namespace {

// A name and a check box; what the form ended with is printed, then Escape ends the program.
void NoteProgram(platform::Host& host) {
  Toolkit toolkit(host);
  ClearScreen(Colour::kCyan);
  DefaultCursor();
  Form form(Rect{150, 100, 490, 260}, "Note");
  FormRows rows(form, 166, 124, 72);
  const ControlId name = rows.TextField("Name:", 20, "", 40);
  const ControlId pinned = rows.CheckBox("Pinned");
  rows.Buttons({"OK", "Cancel"}, 0, 1);
  const FormResult r = form.Run();
  host.PrintLine(std::string(form.Text(name)) + (form.Checked(pinned) ? " pinned " : " ") +
                 r.label);
  while (GetKey() != keys::kEscape) PollButtons();
}

// What the program printed after the script, which runs to its end.
std::string NoteReport(const std::string& script) {
  std::ostringstream out, err;
  hosts::HeadlessOptions options;
  options.scriptPath = "note.script";
  options.outDir = ::testing::TempDir();
  EXPECT_EQ(hosts::RunScript(NoteProgram, script, options, out, err), 0) << err.str();
  return out.str();
}

TEST(FormScript, AFormIsFilledByAScriptAndSeenByItsExpectLines) {
  const std::string script =
      "type Milk\n"
      "key Tab\n"
      "wait 12\n"            // the program reads a key a poll, two frames
      "expect 242 160 15\n"  // the check box's square, not ticked
      "key Space\n"
      "wait 4\n"
      "expect 242 160 0\n"  // ticked
      "key Shift-Tab\n"
      "key Backspace\n"
      "key Enter\n"
      "wait 10\n"
      "expect 150 100 490 260 3\n"  // the form gone, the screen beneath as it was
      "key Escape\n";
  EXPECT_EQ(NoteReport(script), "Mil pinned OK\n");
}

// A name longer than the keyboard buffer holds, typed in one line as a person would, then
// Enter: the field gets every character and the form its Enter.
TEST(FormScript, ALongLineIsTypedIntoAFieldWhole) {
  const std::string script =
      "type Milk, honey and brown bread\n"
      "key Enter\n"
      "wait 10\n"
      "key Escape\n"
      "wait 2\n";
  EXPECT_EQ(NoteReport(script), "Milk, honey and brown bread OK\n");
}

// The characters the font draws for control codes, typed as UTF-8, arrive in the field as
// those codes, which it draws as the characters typed.
TEST(FormScript, GlyphsOfControlCodesAreTypedIntoAField) {
  const std::string script =
      "type \u263A \u2665\u2302\n"  // the smiley, a space, the heart, the house
      "key Enter\n"
      "wait 16\n"
      "key Escape\n";
  EXPECT_EQ(NoteReport(script), "\x01 \x03\x7F OK\n");
}

}  // namespace
}  // namespace tesseral

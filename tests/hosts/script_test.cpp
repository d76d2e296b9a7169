/*
 * Checks script parsing and the refusal of bad scripts in the headless host. Parser tests turn
 * text into a list of typed steps and compare fields, line numbers and kept text; here a click
 * unfolds into several steps that share a line. The fixture tests run whole scripts and look at
 * exit status, messages, output, the program's trace and the scratch folder, to show that a
 * refused script leaves nothing behind. Loops clear the trace before each run, because the fixture
 * keeps it from one run to the next.
 */
#include "hosts/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "hosts/headless_fixture.h"

namespace tesseral::hosts {
namespace {

using platform::KeyStroke;
using platform::MouseButton;
using testing::HeadlessRunTest;

// Reports the first parse error but returns the script all the same, so callers check the number
// of steps before they index it.
Script Parsed(std::string_view text) {
  Script script;
  const auto errors = ParseScript(text, "s", script);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  return script;
}

// Returns a reference into the script's own storage, so the script must outlive the result; do not
// pass a temporary and keep what comes back. A bad index or a wrong type ends in an exception from
// at() or std::get.
template <class T>
const T& StepAs(const Script& script, std::size_t i) {
  EXPECT_LT(i, script.steps.size());
  EXPECT_TRUE(std::holds_alternative<T>(script.steps.at(i).step)) << "step " << i;
  return std::get<T>(script.steps.at(i).step);
}

TEST(Script, EveryCommandParsesIntoItsSteps) {
  const Script script = Parsed(
      "\xEF\xBB\xBF# a comment after a byte order mark\n"
      "\n"
      "  wait 3\r\n"
      "move -5 7\n"
      "goto 639 479\n"
      "down right\n"
      "up LEFT\n"
      "key Alt-X\n"
      "type  a\tB\n"
      "hold LShift\n"
      "release alt\n"
      "shot shots/one.png\n"
      "expect 1 2 15\n"
      "expect 30 40 10 20 0\n"
      "\t# indented comment\n"
      "quit\n");
  ASSERT_EQ(script.steps.size(), 13u);
  EXPECT_EQ(script.steps[0].line, 3);
  // The kept text has lost its indentation and the carriage return of its line ending.
  EXPECT_EQ(script.steps[0].text, "wait 3");
  EXPECT_EQ(StepAs<step::Wait>(script, 0).frames, 3);
  EXPECT_EQ(StepAs<step::Move>(script, 1).dx, -5);
  EXPECT_EQ(StepAs<step::Move>(script, 1).dy, 7);
  // 639 and 479 are the highest values goto accepts; 640 is refused below.
  EXPECT_EQ(StepAs<step::Goto>(script, 2).x, 639);
  EXPECT_EQ(StepAs<step::Goto>(script, 2).y, 479);
  EXPECT_EQ(StepAs<step::Button>(script, 3).button, MouseButton::kRight);
  EXPECT_TRUE(StepAs<step::Button>(script, 3).down);
  // "LEFT" is accepted in capitals, whereas a command name has to be in lower case.
  EXPECT_EQ(StepAs<step::Button>(script, 4).button, MouseButton::kLeft);
  EXPECT_FALSE(StepAs<step::Button>(script, 4).down);
  EXPECT_EQ(StepAs<step::Keys>(script, 5).keys, (std::vector<KeyStroke>{{0, 0x2D}}));
  // Only the one blank after the command goes: the text is " a<tab>B".
  EXPECT_EQ(StepAs<step::Keys>(script, 6).keys,
            (std::vector<KeyStroke>{{' ', 0x39}, {'a', 0x1E}, {9, 0x0F}, {'B', 0x30}}));
  EXPECT_EQ(StepAs<step::Shift>(script, 7).bit, platform::shift::kLeftShift);
  EXPECT_TRUE(StepAs<step::Shift>(script, 7).held);
  EXPECT_EQ(StepAs<step::Shift>(script, 8).bit, platform::shift::kAlt);
  EXPECT_FALSE(StepAs<step::Shift>(script, 8).held);
  EXPECT_EQ(StepAs<step::Shot>(script, 9).name, "shots/one.png");
  // The short form covers one pixel, stored as a rectangle with equal corners.
  const auto& pixel = StepAs<step::Expect>(script, 10);
  EXPECT_EQ(std::tie(pixel.x1, pixel.y1, pixel.x2, pixel.y2, pixel.colour),
            std::make_tuple(1, 2, 1, 2, 15));
  // The corners 30 40 and 10 20 are put in order, so the smaller values end up in x1 and y1.
  const auto& rect = StepAs<step::Expect>(script, 11);
  EXPECT_EQ(std::tie(rect.x1, rect.y1, rect.x2, rect.y2, rect.colour),
            std::make_tuple(10, 20, 30, 40, 0))
      << "corners in any order";
  StepAs<step::Quit>(script, 12);
  EXPECT_EQ(script.steps[12].line, 16);
}

TEST(Script, ClickIsFourStepsOfOneLine) {
  const Script script = Parsed("click\nclick right\n");
  ASSERT_EQ(script.steps.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(script.steps[i].line, i < 4 ? 1 : 2);
  EXPECT_EQ(StepAs<step::Button>(script, 0).button, MouseButton::kLeft);
  EXPECT_TRUE(StepAs<step::Button>(script, 0).down);
  EXPECT_EQ(StepAs<step::Wait>(script, 1).frames, 2);
  EXPECT_FALSE(StepAs<step::Button>(script, 2).down);
  EXPECT_EQ(StepAs<step::Wait>(script, 3).frames, 2);
  EXPECT_EQ(StepAs<step::Button>(script, 4).button, MouseButton::kRight);
}

// Every bad line is refused before the program starts, naming the file and the line, and
// nothing is written: no screenshot folder, no recording.
TEST_F(HeadlessRunTest, BadLinesAreRefusedBeforeAnythingRuns) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Each message is a fragment to be found in the error. Numbers are tried just past their range,
  // such as 16 for a colour of 0..15, and also malformed, such as "2x" and a lone "-".
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"Wait 3", "unknown command 'Wait'"},
      {"wait", "missing argument: usage is wait N"},
      {"wait 1 2", "too many arguments: usage is wait N"},
      {"wait 0", "N must be 1..2147483647, not 0"},
      {"wait 99999999999", "N must be 1..2147483647"},
      {"wait 2x", "N must be a whole number, not '2x'"},
      {"wait +2", "N must be a whole number"},
      {"wait -", "N must be a whole number"},
      {"move 1.5 2", "DX must be a whole number"},
      {"move 1 40000", "DY must be -32768..32767, not 40000"},
      {"goto 640 0", "X must be 0..639, not 640"},
      {"goto 0 -1", "Y must be 0..479, not -1"},
      {"goto 5", "missing argument: usage is goto X Y"},
      {"down middle", "unknown mouse button 'middle'"},
      {"click left right", "too many arguments: usage is click B"},
      {"key", "missing argument: usage is key K"},
      {"key Foo", "unknown key 'Foo'"},
      {"key Alt-", "unknown key 'Alt-'"},
      {"key Ctrl-1", "the keyboard reports no code for 'Ctrl-1'"},
      {"key Ctrl-Ctrl-A", "modifier Ctrl given twice"},
      {"key a b", "too many arguments"},
      {"type", "missing argument: usage is type TEXT"},
      {"type ", "missing argument: usage is type TEXT"},
      {"hold Shift", "unknown modifier 'Shift'"},
      {"release", "missing argument: usage is release M"},
      {"shot", "missing argument: usage is shot NAME"},
      {"shot /tmp/a.png", "must be relative to the output folder"},
      {"shot ../a.png", "must not leave the output folder"},
      {"shot a/../../b.png", "must not leave the output folder"},
      {"shot a b", "too many arguments"},
      {"shot shots/", "names a folder, not a file"},
      {"shot shots/.", "names a folder, not a file"},
      {"expect 1 2", "missing argument: usage is expect X Y C or expect X1 Y1 X2 Y2 C"},
      {"expect 1 2 3 4", "wrong number of arguments"},
      {"expect 1 2 16", "C must be 0..15, not 16"},
      {"expect 0 0 640 10 1", "X2 must be 0..639, not 640"},
      {"quit now", "too many arguments: usage is quit"},
  };
  // Recording is switched on so that a GIF started too early would be found in the scratch folder.
  recordGif = true;
  for (const Case& c : cases) {
    trace = {};
    // The bad line is the third; the lines around it are good.
    const std::string script = "shot early.png\n# comment\n" + std::string(c.line) + "\nwait 2\n";
    EXPECT_EQ(Run(script), 2) << c.line;
    // Counting newlines shows that the bad line gives one message and its good neighbours none.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.line << ": " << errors;
    // rfind with position 0 can match only at the very start, so this checks the prefix.
    EXPECT_EQ(errors.rfind("test.script:3: ", 0), 0u) << c.line << ": " << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.line << ": " << errors;
    EXPECT_FALSE(trace.started) << c.line;
    EXPECT_EQ(output, "") << c.line;
    // The first line asks for a screenshot, so a file here would mean that steps ran before the
    // whole script had been checked.
    EXPECT_TRUE(scratch.Files().empty()) << c.line;
  }
}

// One run reports both bad lines, in order, and skips the good one between them.
TEST_F(HeadlessRunTest, EveryBadLineIsNamed) {
  EXPECT_EQ(Run("wait 0\nwait 2\nfly\r\n"), 2);
  EXPECT_EQ(errors,
            "test.script:1: N must be 1..2147483647, not 0\n"
            "test.script:3: unknown command 'fly'\n");
}

// A folder is tried as well as a missing file, because some systems open a folder and fail only on
// reading.
TEST_F(HeadlessRunTest, AScriptThatCannotBeReadIsRefused) {
  std::istringstream none;
  for (const std::filesystem::path& path : {scratch.Path() / "missing.script", scratch.Path()}) {
    HeadlessOptions options = Options();
    options.scriptPath = path.string();
    std::ostringstream out, err;
    EXPECT_EQ(RunScriptFile([this](platform::Host& host) { PollingProgram(host); }, options, none,
                            out, err),
              2);
    EXPECT_EQ(err.str().rfind(path.string() + ": cannot be read", 0), 0u) << err.str();
    EXPECT_FALSE(trace.started);
  }
}

TEST_F(HeadlessRunTest, ScriptsAreReadFromFilesAndStandardInput) {
  const auto path = scratch.Path() / "keys.script";
  // The temporary stream is closed when the statement ends, which puts the text on disk before the
  // run reads it.
  std::ofstream(path) << "key Escape\nwait 2\n";
  std::istringstream stdinScript("wait 2\n");
  // The name "-" selects the input stream passed in; the other pass reads the file and leaves that
  // stream untouched.
  for (const std::string& name : {path.string(), std::string("-")}) {
    trace = {};
    HeadlessOptions options = Options();
    options.scriptPath = name;
    std::ostringstream out, err;
    EXPECT_EQ(RunScriptFile([this](platform::Host& host) { PollingProgram(host); }, options,
                            stdinScript, out, err),
              0)
        << err.str();
    EXPECT_EQ(out.str(), "bye\n");
    EXPECT_EQ(trace.polls.size(), 1u) << name;
  }
}

// The script is good and the folder's place is taken by a file, so status 2 comes from the output
// check, made before the program starts.
TEST_F(HeadlessRunTest, AnOutputFolderThatIsAFileIsRefused) {
  std::ofstream(scratch.Path() / "out") << "not a folder";
  EXPECT_EQ(Run("wait 2\n"), 2);
  EXPECT_NE(errors.find("the output folder is a file"), std::string::npos) << errors;
  EXPECT_FALSE(trace.started);
}

}  // namespace
}  // namespace tesseral::hosts

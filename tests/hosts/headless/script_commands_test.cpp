// The table of script commands: every row unpacks what it packs and writes its line again,
// and a command added as one row is parsed, run, listed in --help and recorded.
#include "tesseral/hosts/common/script_commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "hosts/headless/headless_fixture.h"
#include "tesseral/hosts/headless/script.h"
#include "tesseral/hosts/window/window_recording.h"

namespace tesseral::hosts {
namespace {

using testing::HeadlessRunTest;

// The row of `word` with as many arguments as the line gives.
const ScriptCommand& RowOf(std::span<const ScriptCommand> commands, const std::string& line) {
  std::istringstream words(line);
  std::string word, argument;
  words >> word;
  std::size_t given = 0;
  while (words >> argument) ++given;
  for (const ScriptCommand& row : commands) {
    const bool text = row.arguments[0].type == ScriptArgument::kText;
    if (row.word == word &&
        (text || (row.ArgumentCount() >= given && row.ArgumentCount() - row.optional <= given))) {
      return row;
    }
  }
  ADD_FAILURE() << "no row for " << line;
  return commands[0];
}

// Packed by the parser and unpacked by the host, each row's values come back as written: the
// layouts of a kind's rows agree (down and up, the two forms of expect).
TEST(ScriptCommands, EveryRowUnpacksWhatItPacks) {
  const std::vector<std::string> lines = {"wait 2147483647",
                                          "move -32768 32767",
                                          "goto 638 478",
                                          "down right",
                                          "up left",
                                          "click right",
                                          "click left",
                                          "type a b",
                                          "hold LShift",
                                          "release Alt",
                                          "shot a/b.png",
                                          "expect 0 0 639 479 15",
                                          "quit"};
  for (const std::string& line : lines) {
    Script script;
    ASSERT_EQ(ParseScript(line + "\n", "s", script), std::vector<std::string>{}) << line;
    ASSERT_EQ(script.steps.size(), 1u);
    const CommandValues values = UnpackStep(script.steps.Compact(0), script.steps);
    EXPECT_EQ(ScriptLine(RowOf(ScriptCommands(), line), values), line);
  }
  // A rectangle comes back with its corners in order; a pixel is a rectangle of one.
  Script script;
  ASSERT_EQ(ParseScript("expect 30 40 10 20 7\nexpect 5 6 9\n", "s", script),
            std::vector<std::string>{});
  EXPECT_EQ(ScriptLine(RowOf(ScriptCommands(), "expect 1 2 3 4 5"),
                       UnpackStep(script.steps.Compact(0), script.steps)),
            "expect 10 20 30 40 7");
  EXPECT_EQ(ScriptLine(RowOf(ScriptCommands(), "expect 1 2 3 4 5"),
                       UnpackStep(script.steps.Compact(1), script.steps)),
            "expect 5 6 5 6 9");
}

// A command of the test's own, one row before the built-in ones: `drift DX DY` packs and
// runs as `move` does, and the recorder writes motion with it.
class NewCommand : public HeadlessRunTest {
 protected:
  NewCommand() {
    const ScriptCommand& move = *FindScriptCommand(ScriptCommands(), "move");
    commands.push_back(
        {"drift",
         {{{"DX", ScriptArgument::kNumber, -100, 100}, {"DY", ScriptArgument::kNumber, -100, 100}}},
         0,
         "the mouse drifts by DX, DY pixels\n(a test's own command)",
         CompactStep::kMove,
         ScriptRecording::kMotion,
         move.pack,
         move.unpack});
    commands.insert(commands.end(), ScriptCommands().begin(), ScriptCommands().end());
  }

  // The polling program's run of a script parsed with the test's table.
  std::vector<testing::Poll> RunOwn(std::string_view text) {
    Script script;
    EXPECT_EQ(ParseScript(text, "own", script, commands), std::vector<std::string>{});
    std::ostringstream out, err;
    HeadlessHost host(script, out, err);
    trace = {};
    PollingProgram(host);
    EXPECT_TRUE(trace.closed);
    EXPECT_EQ(err.str(), "");
    return trace.polls;
  }

  std::vector<ScriptCommand> commands;
};

TEST_F(NewCommand, IsParsedWithItsRangesAndUsage) {
  Script script;
  ASSERT_EQ(ParseScript("drift 5 -3\n", "s", script, commands), std::vector<std::string>{});
  ASSERT_EQ(script.steps.size(), 1u);
  const ScriptStep first = script.steps[0];
  const auto* move = std::get_if<step::Move>(&first.step);
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->dx, 5);
  EXPECT_EQ(move->dy, -3);

  struct Case {
    std::string_view line;
    std::string_view error;
  };
  const Case cases[] = {
      {"drift 101 0", "s:1: DX must be -100..100, not 101"},
      {"drift 1", "s:1: missing argument: usage is drift DX DY"},
      {"drift 1 2 3", "s:1: too many arguments: usage is drift DX DY"},
      {"drift x 2", "s:1: DX must be a whole number, not 'x'"},
      // Words are told apart by their length and bytes, not a prefix.
      {"drif 1 2", "s:1: unknown command 'drif'"},
      {"drifts 1 2", "s:1: unknown command 'drifts'"},
      {"releases Alt", "s:1: unknown command 'releases'"},
  };
  for (const Case& c : cases) {
    Script bad;
    EXPECT_EQ(ParseScript(std::string(c.line) + "\n", "s", bad, commands),
              std::vector<std::string>{std::string(c.error)});
  }
  // The built-in table does not know it, and the test's still knows every other command.
  Script builtIn;
  EXPECT_EQ(ParseScript("drift 1 2\n", "s", builtIn),
            std::vector<std::string>{"s:1: unknown command 'drift'"});
  EXPECT_EQ(ParseScript("move 1 2\nclick\nexpect 1 2 3\n", "s", builtIn, commands),
            std::vector<std::string>{});
}

TEST_F(NewCommand, RunsAsItsKindDoes) {
  const std::string drifted = "wait 2\ndrift 40 -30\nwait 4\ndrift -7 9\nwait 4\n";
  const std::vector<testing::Poll> own = RunOwn(drifted);
  trace = {};
  ASSERT_EQ(Run("wait 2\nmove 40 -30\nwait 4\nmove -7 9\nwait 4\n"), 0) << errors;
  EXPECT_EQ(own, trace.polls);
  ASSERT_FALSE(own.empty());
  EXPECT_NE(own.back().x, own.front().x) << "the cursor moved";
}

TEST_F(NewCommand, IsListedInTheHelp) {
  const std::string help = ScriptCommandsHelp(commands);
  EXPECT_EQ(help.rfind("  drift DX DY          the mouse drifts by DX, DY pixels\n"
                       "                       (a test's own command)\n"
                       "  wait N               N display frames pass",
                       0),
            0u)
      << help;
  EXPECT_EQ(help.substr(help.find("  wait N")), ScriptCommandsHelp(ScriptCommands()));
}

// The recorder writes motion as the first row recorded from it; the replay runs the same.
TEST_F(NewCommand, IsWrittenByTheRecorder) {
  std::ostringstream out;
  SessionRecorder recorder(out, "p", commands);
  recorder.Motion(3, 40, -30);
  recorder.Button(3, platform::MouseButton::kLeft, true);
  recorder.Motion(7, -7, 9);
  recorder.End(11);
  std::string text = out.str();
  while (text[0] == '#') text.erase(0, text.find('\n') + 1);
  EXPECT_EQ(text, "wait 2\ndrift 40 -30\ndown left\nwait 4\ndrift -7 9\nwait 4\n");
  const std::vector<testing::Poll> own = RunOwn(out.str());
  trace = {};
  ASSERT_EQ(Run("wait 2\nmove 40 -30\ndown left\nwait 4\nmove -7 9\nwait 4\n"), 0) << errors;
  EXPECT_EQ(own, trace.polls);
}

}  // namespace
}  // namespace tesseral::hosts

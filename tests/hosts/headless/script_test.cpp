/*
 * Checks how script text becomes steps, and how text that cannot be used is refused. The plain
 * tests call the parser directly: Parsed turns good text into a Script, StepAs unpacks one step as
 * the type expected, and Outcome flattens a whole result into text so that two parses can be
 * compared. The fixture tests go through a full run instead, and look at the exit status, the
 * messages, what the program did and which files were left. Those runs record into the fixture's
 * trace, so the loops that run several scripts reset it before each run.
 */
#include "tesseral/hosts/headless/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "hosts/headless/headless_fixture.h"
#include "tesseral/platform/key_table.h"

namespace tesseral::hosts {
namespace {

using platform::KeyStroke;
namespace keystroke = platform::keystroke;
using platform::MouseButton;
using testing::HeadlessRunTest;
using namespace std::string_literals;

// Parses text that must be good, under the source name "s". It uses EXPECT because gtest's ASSERT
// macros return without a value, which a function returning a Script cannot do. The caller
// therefore goes on after a failure, with whatever was parsed.
Script Parsed(std::string_view text) {
  Script script;
  const auto errors = ParseScript(text, "s", script);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  return script;
}

// Unpacks step i and returns it by value, so the result stays valid when the script is a
// temporary, as in the shot name test. A step of another type is first reported with its index;
// std::get then throws, which ends the test.
template <class T>
T StepAs(const Script& script, std::size_t i) {
  EXPECT_LT(i, script.steps.size());
  const ScriptStep s = script.steps.at(i);
  EXPECT_TRUE(std::holds_alternative<T>(s.step)) << "step " << i;
  return std::get<T>(s.step);
}

TEST(Script, EveryCommandParsesIntoItsSteps) {
  const Script script = Parsed(
      "\xEF\xBB\xBF# a comment after a byte order mark\n"
      "\n"
      "  wait 3\r\n"
      "move -5 7\n"
      "goto 638 478\n"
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
  EXPECT_EQ(StepAs<step::Wait>(script, 0).frames, 3);
  EXPECT_EQ(StepAs<step::Move>(script, 1).dx, -5);
  EXPECT_EQ(StepAs<step::Move>(script, 1).dy, 7);
  EXPECT_EQ(StepAs<step::Goto>(script, 2).x, 638);
  EXPECT_EQ(StepAs<step::Goto>(script, 2).y, 478);
  EXPECT_EQ(StepAs<step::Button>(script, 3).button, MouseButton::kRight);
  EXPECT_TRUE(StepAs<step::Button>(script, 3).down);
  EXPECT_EQ(StepAs<step::Button>(script, 4).button, MouseButton::kLeft);
  EXPECT_FALSE(StepAs<step::Button>(script, 4).down);
  EXPECT_EQ(StepAs<step::Keys>(script, 5).keys, (std::vector<KeyStroke>{keystroke::kAltX}));
  // Only the one blank after the command goes: the text is " a<tab>B".
  EXPECT_EQ(StepAs<step::Keys>(script, 6).keys,
            (std::vector<KeyStroke>{keystroke::kSpace, keystroke::kA, keystroke::kTab,
                                    keystroke::kShiftB}));
  EXPECT_EQ(StepAs<step::Shift>(script, 7).bit, platform::shift::kLeftShift);
  EXPECT_TRUE(StepAs<step::Shift>(script, 7).held);
  EXPECT_EQ(StepAs<step::Shift>(script, 8).bit, platform::shift::kAlt);
  EXPECT_FALSE(StepAs<step::Shift>(script, 8).held);
  EXPECT_EQ(StepAs<step::Shot>(script, 9).name, "shots/one.png");
  // The three-number form is stored as a rectangle whose two corners are the same pixel, so 1 2 15
  // becomes (1,2) to (1,2) in colour 15.
  const auto pixel = StepAs<step::Expect>(script, 10);
  EXPECT_EQ(std::tie(pixel.x1, pixel.y1, pixel.x2, pixel.y2, pixel.colour),
            std::make_tuple(1, 2, 1, 2, 15));
  // The line gives the corners as 30 40 and 10 20; the parser sorts each axis, so x1 <= x2 and y1
  // <= y2 hold in the step whatever the order written.
  const auto rect = StepAs<step::Expect>(script, 11);
  EXPECT_EQ(std::tie(rect.x1, rect.y1, rect.x2, rect.y2, rect.colour),
            std::make_tuple(10, 20, 30, 40, 0))
      << "corners in any order";
  // Called for its type check alone; the returned value has nothing to compare.
  StepAs<step::Quit>(script, 12);
  EXPECT_EQ(script.steps[12].line, 16);
}

// A line is one step whatever it holds, kept in 8 bytes (and a pool for text): a script's
// memory grows by little more than that a line.
TEST(Script, EachLineIsOneCompactStep) {
  const Script script = Parsed("click\nclick right\ngoto 3 4\ntype abc\nshot a\n");
  ASSERT_EQ(script.steps.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(script.steps[i].line, static_cast<int>(i) + 1);
  // A click without a button means the left one, and it stays a single step rather than a press
  // and a release.
  EXPECT_EQ(StepAs<step::Click>(script, 0).button, MouseButton::kLeft);
  EXPECT_EQ(StepAs<step::Click>(script, 1).button, MouseButton::kRight);
  EXPECT_EQ(StepAs<step::Goto>(script, 2).x, 3);
  EXPECT_EQ(StepAs<step::Goto>(script, 2).y, 4);
  EXPECT_EQ(StepAs<step::Keys>(script, 3).keys.size(), 3u);
  // Pins the size that the memory use per line rests on; a member added to CompactStep that makes
  // it grow fails here.
  EXPECT_EQ(sizeof(CompactStep), 8u);
  // A goto written as usual and lines that repeat the one before keep nothing more.
  const Script repeated = Parsed("goto 638 478\nshot a\nshot a\ntype x\ntype x\n");
  // Steps 1 and 2 come from the same shot line, 3 and 4 from the same type line. The compact form
  // is compared because the unpacked steps would be equal even if the text had been stored twice.
  EXPECT_EQ(repeated.steps.Compact(1).a, repeated.steps.Compact(2).a);
  EXPECT_EQ(repeated.steps.Compact(3).a, repeated.steps.Compact(4).a);
  EXPECT_EQ(repeated.steps.GotoText(repeated.steps.Compact(0)), "goto 638 478");
  EXPECT_EQ(StepAs<step::Goto>(repeated, 0).x, 638);
  EXPECT_EQ(StepAs<step::Goto>(repeated, 0).y, 478);
  EXPECT_EQ(StepAs<step::Shot>(repeated, 2).name, "a.png");
}

// Text is UTF-8, each character typed as the font's code page has it.
TEST(Script, TypedTextAndKeysAreUtf8InTheFontsCodePage) {
  // The literal is split before "a" because a hex escape takes as many hex digits as follow: \xA3a
  // would be read as one escape, not as the byte A3 and a letter.
  const Script script = Parsed(
      "type \xC3\xA9\xC2\xA3"
      "a\nkey \xC3\xA9\nkey \xE2\x96\x88\n");
  // The two bytes C3 A9 are one character, U+00E9, which code page 437 has at 0x82, and C2 A3 is
  // U+00A3, at 0x9C. Both come with scan code 0, while the plain letter keeps the stroke of its
  // own key.
  EXPECT_EQ(StepAs<step::Keys>(script, 0).keys,
            (std::vector<KeyStroke>{{0x82, 0}, {0x9C, 0}, keystroke::kA}));
  EXPECT_EQ(StepAs<step::Keys>(script, 1).keys, (std::vector<KeyStroke>{{0x82, 0}}));
  EXPECT_EQ(StepAs<step::Keys>(script, 2).keys, (std::vector<KeyStroke>{{0xDB, 0}}));
}

// The glyphs the font draws for the control codes are those codes, typed as characters
// (scan code 0, as Alt and the keypad give them); the control bytes themselves are their keys.
TEST(Script, ControlCodesGivenByTheirGlyphsAreTypedAsCharacters) {
  struct Case {
    std::string line;
    std::vector<KeyStroke> keys;
  };
  const Case cases[] = {
      {"type \u263A\u263B", {{1, 0}, {2, 0}}},                              // the smileys
      {"type a\u25D8\u25CBb", {{'a', 0x1E}, {8, 0}, {9, 0}, {'b', 0x30}}},  // 8, 9 among text
      {"type \u2190\u25BC\u2302", {{27, 0}, {31, 0}, {127, 0}}},  // the row's end, and 127
      {"type \u00B6\u00A7", {{20, 0}, {21, 0}}},                  // two that Latin-1 has too
      {"type a\tb", {{'a', 0x1E}, {9, 0x0F}, {'b', 0x30}}},       // a tab byte is the Tab key
      {"key \u266A", {{13, 0}}},
      {"key \u2302", {{127, 0}}},
  };
  for (const Case& c : cases) {
    const Script script = Parsed(c.line + "\n");
    EXPECT_EQ(StepAs<step::Keys>(script, 0).keys, c.keys) << c.line;
  }
}

// A step's line is kept as its distance from the step before: near, far (after many
// comment lines), and past the lines kept whole every so many steps.
TEST(Script, EveryStepKnowsItsLine) {
  std::string text;
  std::vector<int> lines;
  int line = 0;
  for (int k = 0; k < 20000; ++k) {  // steps over more than one block of them
    for (int gap = 0; gap < k % 40; ++gap, ++line) text += "#\n";
    text += "wait 1\n";
    lines.push_back(++line);
  }
  const Script script = Parsed(text);
  // With a step lost or added, the indices below would no longer match, so the test stops here.
  // The ASSERTs in the loop stop at the first wrong line instead of reporting thousands that
  // follow from it.
  ASSERT_EQ(script.steps.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(script.steps.Line(i), lines[i]) << "step " << i;
    ASSERT_EQ(script.steps[i].line, lines[i]) << "step " << i;
  }
}

// What a script holds, to compare: its errors, or each step's compact bytes and line.
std::string Outcome(const std::vector<std::string>& errors, const Script& script) {
  // Errors come first, then one row a step in the form "line: kind a b c". The next test relies on
  // this layout: a step row starts with its line number, an error row with the source name, and
  // each row ends in a line feed.
  std::string outcome;
  for (const std::string& error : errors) outcome += error + "\n";
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const CompactStep& s = script.steps.Compact(i);
    outcome += std::to_string(script.steps.Line(i)) + ": " + std::to_string(s.kind()) + " " +
               std::to_string(s.a) + " " + std::to_string(s.b) + " " + std::to_string(s.c);
    // The text of a goto is added so that two results differ when the spelling kept differs, even
    // if the numbers are equal, as with "goto 3 4" and "goto 03 4".
    if (s.kind() == CompactStep::kGoto) outcome += " " + script.steps.GotoText(s);
    outcome += "\n";
  }
  return outcome;
}

// A line means the same wherever it stands: among others, last without a line feed, or cut
// across the blocks a stream is read in, whatever its blanks, digits and carriage returns.
TEST(Script, ALineMeansTheSameWhereverItStands) {
  // Good and bad lines are mixed on purpose, since what is compared is that they come out alike,
  // not what they mean. Entries with a zero byte need the s suffix; without it the string would
  // end at that byte. The last four stand at the length limit or one byte past it.
  const std::string lines[] = {"wait 1",
                               "wait 2147483647",
                               "wait 2147483648",
                               "wait 007",
                               "wait 0000000000000000000000001",
                               "wait 99999999999999999999",
                               "wait -0",
                               "wait 0",
                               "wait -",
                               "wait 1-",
                               "wait +1",
                               "wait 1x",
                               "wait 1 2",
                               "wait",
                               "wait\t \t9 \t",
                               "move -32768 32767",
                               "move 3 -1",
                               "move\t-3\t \t1 ",
                               "   move 3 1",
                               "move 32768 0",
                               "move 3",
                               "move --3 1",
                               "move 1 2 3 4 5 6",
                               "goto 3 4",
                               "goto 03 4",
                               "goto  3 4",
                               "goto 638 478 ",
                               "goto 639 0",
                               "expect 1 2 15",
                               "expect 30 40 10 20 0",
                               "expect 1 2 3 4",
                               "expect 1 2 3 4 5 6",
                               "quit",
                               "quit 1",
                               "release",
                               "waiting 1",
                               "wai 1",
                               "Wait 1",
                               "wait\r1",
                               "wait 1\r",
                               "wait 1\r\r",
                               "wait 1 \r",
                               "wait 1\r ",
                               "\r",
                               "\r\r",
                               "# wait 1",
                               "   ",
                               "\t# x",
                               "",
                               "#",
                               "click",
                               "down left",
                               "key a",
                               "type 1 2",
                               "shot a",
                               "wait\0 1"s,
                               "wait 1\0"s,
                               "wait \xC2\xB9",
                               "\xEF\xBB\xBFwait 1",
                               std::string(kMaxLineBytes, ' '),
                               std::string(kMaxLineBytes + 1, ' '),
                               "#" + std::string(kMaxLineBytes, 'x'),
                               "wait " + std::string(kMaxLineBytes - 5, '1')};
  // The padding below is worked out from this size. If the reader's block size changes, this must
  // follow, or the cuts no longer fall inside the tested line and the test passes without checking
  // them.
  constexpr std::size_t kReadBlock = 64 * 1024;  // as ReadScript reads a stream
  for (const std::string& line : lines) {
    const std::string shown = Shown(line);
    // The reference result: the line comes last and has no line feed. The "wait 5" before it keeps
    // it off the start of the script, so a byte order mark in the line is not the script's first
    // bytes.
    Script last;
    const auto lastErrors = ParseScript("wait 5\n" + line, "s", last);
    const std::string expected = Outcome(lastErrors, last);
    const std::string text = "wait 5\n" + line + "\n";
    Script among;
    const auto amongErrors = ParseScript(text, "s", among);
    EXPECT_EQ(Outcome(amongErrors, among), expected) << shown;
    // The same text after comments that put a block's end `cut` bytes into the line.
    for (const std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{5}, line.size()}) {
      // The padding must be exactly kReadBlock - 7 - cut bytes, where 7 is the length of "wait
      // 5\n". For cut 5 that is 65524: "wait 5" then ends at 65531, and the block ends five bytes
      // into the tested line. A cut of line.size() leaves the line feed to open the next block.
      std::string padded;
      // Adds 100-byte comment lines and stops with 101 to 200 bytes to go, so the closing comment
      // has a length that cannot go below zero and stays well under the line limit. For 65524 it
      // stops at 65400.
      while (padded.size() + 200 < kReadBlock - 7 - cut)
        padded += "#" + std::string(98, ' ') + "\n";
      // Fills what is left exactly; the 2 stands for the "#" and the line feed. With 124 bytes to
      // go it writes 122 x's.
      padded += "#" + std::string(kReadBlock - 7 - cut - padded.size() - 2, 'x') + "\n";
      std::istringstream in(padded + text);
      Script read;
      const auto readErrors = ReadScript("-", in, read);
      std::string outcome = Outcome(readErrors, read);
      // Its lines are those of the unpadded text, moved down.
      const int moved = static_cast<int>(std::count(padded.begin(), padded.end(), '\n'));
      std::string unmoved;
      // Rewrites each row as the unpadded parse would give it. With cut 5 the padding is 655
      // lines, so a step row starting "656:" becomes "1:", and "<stdin>:657:" in an error becomes
      // "s:2:".
      for (std::size_t at = 0; at < outcome.size();) {
        const std::size_t end = outcome.find('\n', at);
        std::string row = outcome.substr(at, end - at);
        // Finding the prefix at position 0 means the row is an error; 8 is the length of
        // "<stdin>:", where its line number starts. A row without a number there only has its
        // source name replaced.
        const std::size_t colon = row.rfind("<stdin>:", 0) == 0 ? 8 : 0;
        if (std::isdigit(static_cast<unsigned char>(row[colon]))) {
          std::size_t digits = 0;
          const int number = std::stoi(row.substr(colon), &digits);
          row = (colon != 0 ? "s:" : "") + std::to_string(number - moved) +
                row.substr(colon + digits);
        } else if (colon != 0) {
          row = "s:" + row.substr(colon);
        }
        unmoved += row + "\n";
        at = end + 1;
      }
      EXPECT_EQ(unmoved, expected) << shown << ", cut " << cut;
    }
  }
}

// A shot's name without an extension gets ".png"; the name's parts must leave room for the
// temporary file beside it.
TEST(Script, ShotNamesGetAnExtensionAndALimit) {
  // The extension is looked for in the last part of the name alone, so the dot in "a.b/menu" does
  // not count, and neither does the leading dot of ".hidden".
  const Script script = Parsed("shot menu\nshot a.b/menu\nshot x.gif\nshot .hidden\n");
  EXPECT_EQ(StepAs<step::Shot>(script, 0).name, "menu.png");
  EXPECT_EQ(StepAs<step::Shot>(script, 1).name, "a.b/menu.png");
  EXPECT_EQ(StepAs<step::Shot>(script, 2).name, "x.gif");
  EXPECT_EQ(StepAs<step::Shot>(script, 3).name, ".hidden.png");
  // A part of exactly the limit is accepted even though the ".png" added makes it four bytes
  // longer: the limit applies to the name as written.
  const std::string longest(kMaxShotPartBytes, 'n');
  EXPECT_EQ(StepAs<step::Shot>(Parsed("shot d/" + longest + "\n"), 0).name,
            "d/" + longest + ".png");
}

// Every bad line is refused before the program starts, naming the file and the line, and
// nothing is written: no screenshot folder, no recording.
TEST_F(HeadlessRunTest, BadLinesAreRefusedBeforeAnythingRuns) {
  // The message is a fragment that may stand anywhere in the error, so a case can check as much of
  // the wording as matters to it.
  struct Case {
    std::string line;
    std::string message;
  };
  // Far longer than the 40 bytes of a word that a message shows. After "jump", which takes 4 of
  // them, 36 nines remain; in the wait case the fragment ends with a line feed, to show that
  // nothing follows the dots.
  const std::string longWord(1000, '9');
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
      {"goto 639 0", "X must be 0..638, not 639"},
      {"goto 0 479", "Y must be 0..478, not 479"},
      {"goto 0 -1", "Y must be 0..478, not -1"},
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
      // Control bytes are shown escaped and long words cut, so a message says what the line
      // holds and stays short.
      {"\0wait 3"s, "unknown command '\\x00wait'"},
      {"\x1B[2Jwait 3", "unknown command '\\x1B[2Jwait'"},
      {"down \\", "unknown mouse button '\\x5C'"},
      {"wait " + longWord, "N must be 1..2147483647, not " + longWord.substr(0, 40) + "...\n"},
      {"jump" + longWord, "unknown command 'jump" + longWord.substr(0, 36) + "...'"},
      {"shot a\0b.png"s, "shot name 'a\\x00b.png' holds character code 0"},
      {"type caf\xE9", "the text is not UTF-8 at '\\xE9'"},  // Latin-1, not UTF-8
      {"type caf\xC3", "the text is not UTF-8 at '\\xC3'"},
      {"type \xC1\x81", "the text is not UTF-8"},  // 'A' written in two bytes
      {"type a\xE2\x82\xAC",
       "the character '\\xE2\\x82\\xAC' (U+20AC) is not in the font's code page (437)"},
      {"key \xF0\x9F\x98\x80", "(U+1F600) is not in the font's code page"},
      {"key \xC3\xA9\xC3\xA9", "unknown key '\\xC3\\xA9\\xC3\\xA9' (one character, or a key name)"},
      {"key Alt-\xC3\xA9", "the keyboard reports no code for 'Alt-\\xC3\\xA9'"},
      {"key Ctrl-\u263A", "the keyboard reports no code for 'Ctrl-\\xE2\\x98\\xBA'"},
      {"key \u263A\u263A", "unknown key '\\xE2\\x98\\xBA\\xE2\\x98\\xBA' (one character"},
      {"shot d/" + std::string(kMaxShotPartBytes + 1, 'n'),
       "has a part longer than 200 bytes, the most a shot's file name may be"},
      {"shot " + std::string(243, 'n') + ".png", "has a part longer than 200 bytes"},
      {"shot " +
           [] {
             // Eleven folders of 100 bytes with their slashes and "x.png" make 1105 bytes, over
             // the 1000 allowed. Each part is 99 bytes at most, so the limit on a single part
             // cannot be what refuses it.
             std::string name;
             for (int i = 0; i < 11; ++i) name += std::string(99, 'd') + "/";
             return name + "x.png";
           }(),
       "is longer than 1000 bytes, the most a shot's name may be"},
      {"# " + std::string(kMaxLineBytes, 'x'), "the line is longer than 4096 bytes"},
  };
  // With recording off, an empty scratch folder would say nothing about whether a refused script
  // still starts a recording.
  recordGif = true;
  for (const Case& c : cases) {
    trace = {};
    // The bad line is the third; the lines around it are good.
    const std::string script = "shot early.png\n# comment\n" + c.line + "\nwait 2\n";
    EXPECT_EQ(Run(script), 2) << c.line;
    // One line feed means one message: the good lines around the bad one add nothing, and a line
    // with several faults is reported once.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.line << ": " << errors;
    EXPECT_LT(errors.size(), 200u) << c.line;
    EXPECT_EQ(errors.rfind("test.script:3: ", 0), 0u) << c.line << ": " << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.line << ": " << errors;
    EXPECT_FALSE(trace.started) << c.line;
    EXPECT_EQ(output, "") << c.line;
    // The first line is a good shot. Had the script run up to the bad line, early.png or its
    // folder would be here.
    EXPECT_TRUE(scratch.Files().empty()) << c.line;
  }
}

// Parsing goes on after a bad line, so one run reports both. The good line between them keeps its
// place in the count, and the carriage return after "fly" is not part of the word shown.
TEST_F(HeadlessRunTest, EveryBadLineIsNamed) {
  EXPECT_EQ(Run("wait 0\nwait 2\nfly\r\n"), 2);
  EXPECT_EQ(errors,
            "test.script:1: N must be 1..2147483647, not 0\n"
            "test.script:3: unknown command 'fly'\n");
}

// A script of bad lines names the first few and counts the rest in one line.
TEST_F(HeadlessRunTest, BadLinesPastTheFirstFewAreCounted) {
  std::string script;
  for (int i = 0; i < 1000; ++i) script += "fly\n";
  EXPECT_EQ(Run(script), 2);
  // One line for each error named and one for the rest. The cast matches the signed type that
  // std::count returns.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), static_cast<long>(kMaxErrors) + 1);
  EXPECT_EQ(errors.rfind("test.script:1: unknown command 'fly'\n", 0), 0u) << errors;
  const std::string last =
      "test.script: and " + std::to_string(1000 - kMaxErrors) + " more bad lines\n";
  EXPECT_EQ(errors.substr(errors.size() - last.size()), last) << errors;
  EXPECT_FALSE(trace.started);
}

// A path that does not exist and one that is a folder must end alike: status 2, a message starting
// with the path as given, and the program not started.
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
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the run opens the file.
  std::ofstream(path) << "key Escape\nwait 2\n";
  std::istringstream stdinScript("wait 2\n");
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

// An endless stream of one line repeated, counting what was taken from it.
class EndlessStream : public std::streambuf {
 public:
  explicit EndlessStream(std::string line) : line_(std::move(line)) {
    for (std::size_t i = 0; i < 64; ++i) block_ += line_;
  }
  std::size_t Taken() const { return taken_; }

 protected:
  // Called when the reader has used up the block; it hands out the same one again and never
  // reports an end. Bytes are counted when handed out, so Taken may be ahead of the reader by up
  // to one block.
  int_type underflow() override {
    taken_ += block_.size();
    setg(block_.data(), block_.data(), block_.data() + block_.size());
    return traits_type::to_int_type(block_.front());
  }

 private:
  std::string line_;
  std::string block_;
  std::size_t taken_ = 0;
};

// An endless input (a device, a pipe that never ends) is refused as soon as it passes a limit,
// naming the line there, having read little more than the limit.
TEST(ScriptLimits, AnEndlessStreamIsRefusedAtTheLimit) {
  struct Case {
    std::string line;
    std::string message;
    std::size_t limit;
  };
  const Case cases[] = {
      {std::string(1, '\0'), "<stdin>:1: the line is longer than 4096 bytes", kMaxLineBytes},
      {"wait 1\n",
       "<stdin>:" + std::to_string(kMaxScriptBytes / 7 + 1) +
           ": the script is longer than 67108864 bytes (64 MiB)",
       kMaxScriptBytes},
  };
  for (const Case& c : cases) {
    EndlessStream endless(c.line);
    std::istream in(&endless);
    // The old value shows that a refused read leaves the caller's text alone.
    std::string text = "unchanged";
    std::string error;
    EXPECT_FALSE(ReadScriptText("-", in, text, error));
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    EXPECT_EQ(text, "unchanged");
    // The reader takes whole blocks, so it may be past the limit when it notices; the slack allows
    // two blocks of 64 KiB.
    EXPECT_LE(endless.Taken(), c.limit + 128 * 1024);

    // Parsed as it is read: the same one message, as little read.
    EndlessStream again(c.line);
    std::istream in2(&again);
    Script script;
    EXPECT_EQ(ReadScript("-", in2, script), std::vector<std::string>{error});
    // Millions of good lines came before the limit in the second case, yet no steps are left for a
    // caller to run by mistake.
    EXPECT_TRUE(script.steps.empty());
    EXPECT_LE(again.Taken(), c.limit + 128 * 1024);
  }
}

// "type " and its text make exactly kMaxLineBytes, and the line feed is not counted, so the line
// passes both with one and without. The text alone gives 4096 - 5 = 4091 strokes.
TEST(ScriptLimits, TextAtTheLimitsIsTaken) {
  const std::string longest = "type " + std::string(kMaxLineBytes - 5, 'a');
  const Script script = Parsed(longest + "\n" + longest);
  ASSERT_EQ(script.steps.size(), 2u);
  EXPECT_EQ(StepAs<step::Keys>(script, 1).keys.size(), kMaxLineBytes - 5);

  Script refused;
  const auto errors = ParseScript("wait 1\n" + longest + "b\n", "s", refused);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "s:2: the line is longer than 4096 bytes, the most a script line may be"}));
}

// A fault in the options rather than in a line, but it ends the same way, with status 2 and before
// the program starts.
TEST_F(HeadlessRunTest, AnOutputFolderThatIsAFileIsRefused) {
  std::ofstream(scratch.Path() / "out") << "not a folder";
  EXPECT_EQ(Run("wait 2\n"), 2);
  EXPECT_NE(errors.find("the output folder is a file"), std::string::npos) << errors;
  EXPECT_FALSE(trace.started);
}

}  // namespace
}  // namespace tesseral::hosts

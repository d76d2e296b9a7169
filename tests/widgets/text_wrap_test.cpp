/*
 * Wraps sample texts with WrapText and checks the resulting LineTable, whose starts, lengths and
 * line numbers count from 1, against the text itself. CheckedLines is the shared core: it tests
 * the table's invariants and returns the shown lines, which the parameterised cases compare with
 * literal lists and the random test joins up again with their separators. Other tests pin the
 * table's arithmetic directly, above all the entry after the last line and the limit of 4000
 * lines.
 */
#include "tesseral/widgets/text_wrap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tesseral {
namespace {

using Lines = std::vector<std::string>;

// Checks the table against the text and returns the lines it shows. Invariants: lines follow
// one another with nothing between them but one consumed blank or carriage return, every
// line fits its row, and the end entry is where the line after the last would begin.
Lines CheckedLines(const LineTable& t, std::string_view text, int lineChars) {
  Lines shown;
  const int count = t.LineCount();
  EXPECT_GE(count, 1);
  EXPECT_LE(count, kMaxLines);
  EXPECT_EQ(t.LineStart[1], 1);
  for (int k = 1; k <= count; ++k) {
    const std::string_view line = LineText(t, text, k);
    EXPECT_LE(static_cast<int>(line.size()), lineChars) << "line " << k;
    const int next = t.LineStart[k + 1];
    const int gap = next - t.LineStart[k] - t.LineLength[k];
    EXPECT_TRUE(gap == 0 || gap == 1) << "line " << k;
    // Position next - 1 holds the separator, which is index next - 2 counted from zero. After the
    // last line of a fully wrapped text that index equals the text's size, so the bound keeps the
    // read inside the text.
    if (gap == 1 && next - 2 < static_cast<int>(text.size())) {
      const char separator = text[static_cast<std::size_t>(next - 2)];
      EXPECT_TRUE(separator == ' ' || separator == '\r') << "line " << k;
    }
    shown.emplace_back(line);
  }
  return shown;
}

struct WrapCase {
  const char* name;
  std::string text;
  int lineChars;
  Lines lines;
};

class WrapCases : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapCases, ShowsTheExpectedLines) {
  const WrapCase& c = GetParam();
  const LineTable t = WrapText(c.text, c.lineChars);
  EXPECT_EQ(CheckedLines(t, c.text, c.lineChars), c.lines);
}

// Sized for rows of 28: A28 fills a row, A27 leaves one column for a blank, and Ten, a blank and
// Word17 make 10 + 1 + 17 = 28.
const std::string A28(28, 'a');
const std::string A27(27, 'a');
const std::string Ten = "xxxxxxxxxx";
const std::string Word17(17, 'w');

// The cases fix the order of the break rules. A carriage return wins, and is looked for one column
// past the row too, so 28 characters and a return give no empty line. Failing that, a blank in
// column 10 or later breaks the row, and otherwise the row is cut when full. A row of 4 has no
// column 10, so "abcdef" is cut after "abcd". The names become test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    TextWrap, WrapCases,
    ::testing::Values(
        WrapCase{"empty", "", 28, {""}}, WrapCase{"fits", "hello world", 28, {"hello world"}},
        WrapCase{"lastCharacterShown", A28, 28, {A28}},
        WrapCase{"crInColumnAfterTheRow", A28 + "\rbc", 28, {A28, "bc"}},
        WrapCase{"crLfKeepsTheLineFeed", "abc\r\ndef", 28, {"abc", "\ndef"}},
        WrapCase{"twoCrsGiveAnEmptyLine", "ab\r\rcd", 28, {"ab", "", "cd"}},
        WrapCase{"trailingCrGivesAnEmptyLastLine", "abc\r", 28, {"abc", ""}},
        WrapCase{"firstCrInTheWindowWins", "a\rb\rc", 28, {"a", "b", "c"}},
        // The word ends in column 28 and a blank follows in column 29, but only a carriage
        // return is looked for there: the break is the blank in column 11.
        WrapCase{"wordEndingInTheLastColumnMovesDown",
                 Ten + " " + Word17 + " tail",
                 28,
                 {Ten, Word17 + " tail"}},
        // Only the blank at the break is consumed; the rest indent the next line.
        WrapCase{"blankRunIndentsTheNextLine", A27 + "   indented", 28, {A27, "  indented"}},
        WrapCase{"blankInColumnTenBreaks",
                 "123456789 " + std::string(25, 'b'),
                 28,
                 {"123456789", std::string(25, 'b')}},
        // A blank in column 9 never breaks: the word is cut at the row's end instead.
        WrapCase{"blankBelowColumnTenIsIgnored",
                 "12345678 " + std::string(25, 'b'),
                 28,
                 {"12345678 " + std::string(19, 'b'), std::string(6, 'b')}},
        WrapCase{"longWordIsCutWithNothingLost",
                 std::string(70, 'z'),
                 28,
                 {std::string(28, 'z'), std::string(28, 'z'), std::string(14, 'z')}},
        WrapCase{"lineFeedTakesAColumn", "\n" + A28, 28, {"\n" + A27, "a"}},
        WrapCase{"controlCodesAreOrdinary",
                 std::string("\t\x01\xff") + "x",
                 28,
                 {std::string("\t\x01\xff") + "x"}},
        WrapCase{"narrowRowsStillBreak", "abcdef", 4, {"abcd", "ef"}}),
    [](const ::testing::TestParamInfo<WrapCase>& param) { return std::string(param.param.name); });

TEST(TextWrap, TheEndEntryIsTheLengthPlusTwo) {
  for (const std::string& text : {std::string(), std::string("one"), A28 + "\rbc",
                                  std::string(70, 'z'), std::string("abc\r")}) {
    const LineTable t = WrapText(text, 28);
    EXPECT_EQ(t.LineStart[t.LineCount() + 1], static_cast<int>(text.size()) + 2) << text;
  }
  const LineTable t = WrapText(A28 + "\rbc", 28);
  EXPECT_EQ(t.LineCount(), 2);
  EXPECT_EQ(t.LineStart[2], 30);
}

TEST(TextWrap, AHardBreakConsumesNothing) {
  const LineTable t = WrapText(std::string(30, 'z'), 28);
  ASSERT_EQ(t.LineCount(), 2);
  EXPECT_EQ(t.LineStart[2], 29) << "the next line begins right after the shown characters";
  EXPECT_EQ(t.LineLength[1], 28);
  EXPECT_EQ(t.LineLength[2], 2);
}

TEST(TextWrap, StopsAfter4000LinesWithAConsistentEnd) {
  std::string text;
  for (int i = 1; i <= 4500; ++i) text += "line " + std::to_string(i) + "\r";
  const LineTable t = WrapText(text, 28);
  ASSERT_EQ(t.LineCount(), kMaxLines);
  EXPECT_EQ(LineText(t, text, 4000), "line 4000");
  EXPECT_EQ(LineText(t, text, 4001), "");
  EXPECT_EQ(t.LineStart[4001] - t.LineStart[4000] - 1, 9) << "the end entry closes line 4000";
  // Room for the unused entry 0, 4000 lines and the end entry.
  EXPECT_LE(t.LineStart.size(), std::size_t{kMaxLines + 2});
  EXPECT_EQ(t.LineStart.size(), t.LineLength.size());
}

TEST(TextWrap, ExactlyFillingTheLastLineStillEnds) {
  const LineTable full = WrapText(std::string(4000, '\r'), 28);
  EXPECT_EQ(full.LineCount(), 4000);
  EXPECT_EQ(full.LineStart[4001], 4001);
  const LineTable fits = WrapText(std::string(3999, '\r') + "end", 28);
  EXPECT_EQ(fits.LineCount(), 4000);
  EXPECT_EQ(LineText(fits, std::string(3999, '\r') + "end", 4000), "end");
}

// The text has 1200 * 36 = 43200 characters, more than a signed 16-bit position can hold. The last
// return adds an empty line, hence 2 * 1200 + 1 lines, and the last unit starts at 43165.
TEST(TextWrap, PositionsBeyond16BitsStayExact) {
  // 36 characters in two lines: a hard break after 28, then "qq tail" ended by its return.
  const std::string unit = std::string(30, 'q') + " tail\r";
  std::string text;
  for (int i = 0; i < 1200; ++i) text += unit;
  const LineTable t = WrapText(text, 28);
  ASSERT_EQ(t.LineCount(), 2401);
  EXPECT_EQ(t.LineStart[2399], 1199 * 36 + 1);
  EXPECT_EQ(LineText(t, text, 2399), std::string(28, 'q'));
  EXPECT_EQ(LineText(t, text, 2400), "qq tail");
  EXPECT_EQ(t.LineStart[2402], static_cast<int>(text.size()) + 2);
}

// The fixed seed makes each run wrap the same 200 texts. They stay below 400 characters, so the
// line limit never cuts one short and the lines with their separators must give back the whole
// text. Blanks come twice in the alphabet to be drawn more often.
TEST(TextWrap, RebuildsAnyTextFromItsLinesAndSeparators) {
  std::mt19937 random(7);
  const std::string alphabet = "abc  \r\n-";
  for (int round = 0; round < 200; ++round) {
    const int lineChars = 1 + static_cast<int>(random() % 40);
    std::string text;
    const auto length = random() % 400;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    const LineTable t = WrapText(text, lineChars);
    const Lines lines = CheckedLines(t, text, lineChars);
    std::string rebuilt;
    for (int k = 1; k <= t.LineCount(); ++k) {
      rebuilt += lines[static_cast<std::size_t>(k - 1)];
      const int next = t.LineStart[k + 1];
      // A gap of 0 is a hard break, with nothing to put back; a gap of 1 past the text's end is
      // the closing entry, not a character.
      if (next - t.LineStart[k] - t.LineLength[k] == 1 && next - 2 < static_cast<int>(length)) {
        rebuilt += text[static_cast<std::size_t>(next - 2)];
      }
    }
    EXPECT_EQ(rebuilt, text) << "width " << lineChars;
  }
}

// The table is checked against width 1, the width in effect; with 0 each of the three lines would
// count as too long.
TEST(TextWrap, WidthsBelowOneActAsOne) {
  const LineTable t = WrapText("abc", 0);
  EXPECT_EQ(CheckedLines(t, "abc", 1), (Lines{"a", "b", "c"}));
}

}  // namespace
}  // namespace tesseral

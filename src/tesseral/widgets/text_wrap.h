// Word wrapping for the text box: a text cut into rows of a fixed number of characters, at
// carriage returns and blanks, described by a line table.
//
// Positions count from 1. Only a carriage return (13) or the one blank at a break is
// consumed; every other character, line feed and control codes included, takes a column.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tesseral {

// Wrapping stops after this many lines; the rest of the text is not shown.
inline constexpr int kMaxLines = 4000;

struct LineTable {
  // Entry 0 is LineCount (1..kMaxLines); entry k, 1..LineCount, is where line k begins; entry
  // LineCount + 1 is where the line after the last would begin, as if a separator followed
  // the last character. Positions are 32-bit, so texts past 32767 characters wrap correctly.
  std::vector<std::int32_t> LineStart;
  // Entry k is how many characters line k shows. A line ended by a blank or a carriage
  // return shows LineStart(k + 1) - LineStart(k) - 1; a line broken inside a word that has
  // no blank to break at consumes nothing, and shows one more.
  std::vector<std::int32_t> LineLength;

  int LineCount() const { return LineStart[0]; }
};

// Wraps the text into rows of lineChars characters (at least 1). A window of lineChars + 1
// characters is searched for the first carriage return; failing that, the rest of the text
// ends the wrap if it fits a row; failing that, the line breaks at the last blank in columns
// 10..lineChars, and where there is none, after lineChars characters.
LineTable WrapText(std::string_view text, int lineChars);

// The characters line k shows; empty for k outside 1..LineCount.
std::string_view LineText(const LineTable& lines, std::string_view text, int k);

}  // namespace tesseral

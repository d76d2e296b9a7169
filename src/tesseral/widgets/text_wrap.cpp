#include "tesseral/widgets/text_wrap.h"

#include <algorithm>

namespace tesseral {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kBlank = ' ';
// A blank left of this column (counting from 1) never ends a line.
constexpr std::size_t kFirstBreakColumn = 10;

}  // namespace

LineTable WrapText(std::string_view text, int lineChars) {
  const auto width = static_cast<std::size_t>(std::max(lineChars, 1));
  LineTable lines;
  // Invariant: only entries 0..kMaxLines + 1 are ever written.
  lines.LineStart.assign(kMaxLines + 2, 0);
  lines.LineLength.assign(kMaxLines + 2, 0);
  std::size_t pos = 0;  // where the next line begins, counting from 0
  int n = 0;
  while (n < kMaxLines) {
    ++n;
    lines.LineStart[n] = static_cast<std::int32_t>(pos + 1);
    const std::string_view window = text.substr(std::min(pos, text.size()), width + 1);
    std::size_t shown = 0;
    std::size_t consumed = 1;
    if (const std::size_t cr = window.find(kCarriageReturn); cr != std::string_view::npos) {
      shown = cr;  // a carriage return just past the row still ends it: the row is full
    } else if (window.size() <= width) {
      lines.LineLength[n] = static_cast<std::int32_t>(window.size());
      lines.LineStart[0] = n;
      lines.LineStart[n + 1] = static_cast<std::int32_t>(pos + 1 + window.size() + 1);
      return lines;
    } else if (const std::size_t blank = window.substr(0, width).find_last_of(kBlank);
               blank != std::string_view::npos && blank + 1 >= kFirstBreakColumn) {
      shown = blank;
    } else {
      // No blank to break at: cut the word at the row's end so that nothing is lost.
      shown = width;
      consumed = 0;
    }
    lines.LineLength[n] = static_cast<std::int32_t>(shown);
    pos += shown + consumed;
  }
  // Out of lines: the table ends after line kMaxLines, where line kMaxLines + 1 would begin.
  lines.LineStart[0] = n;
  lines.LineStart[n + 1] = static_cast<std::int32_t>(pos + 1);
  return lines;
}

std::string_view LineText(const LineTable& lines, std::string_view text, int k) {
  if (k < 1 || k > lines.LineCount()) return {};
  const auto start = static_cast<std::size_t>(lines.LineStart[k] - 1);
  return text.substr(std::min(start, text.size()), static_cast<std::size_t>(lines.LineLength[k]));
}

}  // namespace tesseral

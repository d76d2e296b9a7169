// The script parser on arbitrary bytes. Whatever the input: every error names the file and
// a line of it, is one short line of printable text, and leaves the script untouched; a
// parsed script holds only steps whose values are in range. Reading the same bytes from a
// stream gives the same text, or the same refusal.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "tesseral/hosts/headless/script.h"
#include "tesseral/platform/keyboard.h"

namespace {

namespace hosts = tesseral::hosts;
namespace step = tesseral::hosts::step;
namespace shift = tesseral::platform::shift;

constexpr std::string_view kName = "fuzz.script";

// The detail is a view that need not end in a null byte, so its length goes to printf as the
// precision. Aborting makes the fuzzer keep the input as a failing one.
void Require(bool holds, const char* what, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Counts one more than the newlines, so empty text has one line and "a\n" has two. This is the
// upper bound for line numbers in errors and steps.
int LineCount(std::string_view text) {
  int lines = 1;
  for (const char c : text) lines += c == '\n';
  return lines;
}

// Accepts only 0x20 to 0x7E. A newline fails as well, which is what holds an error to one line.
bool Printable(std::string_view s) {
  for (const char c : s) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) return false;
  }
  return true;
}

void CheckError(const std::string& error, int lines) {
  const std::string prefix = std::string(kName) + ":";
  Require(error.rfind(prefix, 0) == 0, "an error names the file", error);
  Require(Printable(error), "an error is printable text", error);
  Require(error.size() < 400, "an error is short", error);
  // This closing message carries no line number, so it must leave before std::stoi, which throws
  // when it finds no digits.
  if (error.rfind(prefix + " and ", 0) == 0) return;  // the count of the rest
  std::size_t end = 0;
  // The number of characters read lands in end, so prefix.size() + end is the place just after the
  // line number. For "fuzz.script:12: x" that is 12 + 2 = 14, where ": " must stand.
  const int line = std::stoi(error.substr(prefix.size()), &end);
  Require(line >= 1 && line <= lines, "an error names a line of the script", error);
  Require(error.compare(prefix.size() + end, 2, ": ") == 0, "FILE:LINE: what", error);
}

bool InRange(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

// Each kind of step has its own fields, so the branch is picked at compile time by type. A kind
// without a branch here passes unchecked.
void CheckStep(const hosts::Step& s) {
  const bool ok = std::visit(
      [](const auto& v) -> bool {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, step::Wait>) {
          return v.frames >= 1;
        } else if constexpr (std::is_same_v<T, step::Move>) {
          return InRange(v.dx, -32768, 32767) && InRange(v.dy, -32768, 32767);
        } else if constexpr (std::is_same_v<T, step::Goto>) {
          return InRange(v.x, 0, 638) && InRange(v.y, 0, 478);
        } else if constexpr (std::is_same_v<T, step::Button>) {
          return v.button == tesseral::platform::MouseButton::kLeft ||
                 v.button == tesseral::platform::MouseButton::kRight;
        } else if constexpr (std::is_same_v<T, step::Click>) {
          return v.button == tesseral::platform::MouseButton::kLeft ||
                 v.button == tesseral::platform::MouseButton::kRight;
        } else if constexpr (std::is_same_v<T, step::Keys>) {
          return !v.keys.empty();
        } else if constexpr (std::is_same_v<T, step::Shift>) {
          // Exactly one shift bit is accepted; two combined match none of these.
          return v.bit == shift::kLeftShift || v.bit == shift::kRightShift ||
                 v.bit == shift::kCtrl || v.bit == shift::kAlt;
        } else if constexpr (std::is_same_v<T, step::Shot>) {
          const std::filesystem::path path(v.name);
          bool inside = !v.name.empty() && v.name.find('\0') == std::string::npos &&
                        path.is_relative() && path.has_filename();
          // Whole components are compared, so "a/../b" fails while "a..b" passes.
          for (const auto& part : path) inside = inside && part != "..";
          return inside;
        } else if constexpr (std::is_same_v<T, step::Expect>) {
          // Each far edge is bounded below by its near edge: x1 = 10 with x2 = 10 passes, with x2
          // = 9 fails.
          return InRange(v.x1, 0, 639) && InRange(v.x2, v.x1, 639) && InRange(v.y1, 0, 479) &&
                 InRange(v.y2, v.y1, 479) && InRange(v.colour, 0, 15);
        } else {
          return true;
        }
      },
      s);
  Require(ok, "a parsed step is in range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = LineCount(text);

  hosts::Script script;
  const auto errors = hosts::ParseScript(text, kName, script);
  for (const std::string& error : errors) CheckError(error, lines);
  // The extra one leaves room for the closing count of the rest.
  Require(errors.size() <= hosts::kMaxErrors + 1, "errors stop after a few");
  if (!errors.empty()) {
    // The script was empty before parsing, so still being empty shows that nothing was stored.
    Require(script.steps.empty() && script.fileName.empty(), "a refused script is untouched");
  }
  for (const hosts::ScriptStep& s : script.steps) {
    Require(InRange(s.line, 1, lines), "a step names a line of the script");
    CheckStep(s.step);
  }

  // Parsed as it is read, the same messages (naming standard input) and the same steps.
  {
    std::istringstream in{std::string(text)};
    hosts::Script streamed;
    const auto streamErrors = hosts::ReadScript("-", in, streamed);
    Require(streamErrors.size() == errors.size(), "reading and parsing refuse alike");
    for (std::size_t i = 0; i < errors.size(); ++i) {
      // Swaps the name at the front: "fuzz.script:3: x" becomes "<stdin>:3: x". Indexing both
      // lists is valid only because their sizes were compared first.
      Require("<stdin>" + errors[i].substr(kName.size()) == streamErrors[i],
              "reading and parsing say the same", streamErrors[i]);
    }
    Require(streamed.steps.size() == script.steps.size(), "reading gives the same steps");
  }
  // A fresh stream, since the one above has already been read from.
  std::istringstream in{std::string(text)};
  std::string read;
  std::string error;
  if (hosts::ReadScriptText("-", in, read, error)) {
    Require(read == text, "reading gives the bytes");
  } else {
    // A refusal to read must be the parser's sole error. The size is tested first because front()
    // needs a non-empty list.
    Require(errors.size() == 1 && "<stdin>" + errors.front().substr(kName.size()) == error,
            "reading refuses as parsing does", error);
  }
  return 0;
}

#include "tesseral/hosts/headless/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <system_error>

#include "tesseral/hosts/common/bios_keys.h"
#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {

namespace {

using platform::KeyStroke;
using platform::MouseButton;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool StartsWithName(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameName(s.substr(0, prefix.size()), prefix);
}

// A word of the script as a message shows it: cut after kMaxShownBytes, and every byte that
// a terminal could take for a control (and the backslash that marks them) written as \xNN,
// so that a message is short and says what the line holds.
std::string Shown(std::string_view s) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : s.substr(0, kMaxShownBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || byte == '\\') {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    } else {
      shown += c;
    }
  }
  if (s.size() > kMaxShownBytes) shown += "...";
  return shown;
}

std::string Quoted(std::string_view s) {
  std::string quoted = "'";
  return quoted.append(Shown(s)).append("'");
}

// The words of one command line and the first thing wrong with them.
class LineReader {
 public:
  explicit LineReader(std::vector<std::string_view> words) : words_(std::move(words)) {}

  const std::string& Error() const { return error_; }
  bool Ok() const { return error_.empty(); }
  void Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }

  // Checks the number of arguments against `usage` ("wait N"), whose words after the
  // first are the arguments; `optional` of them may be left out.
  bool Arguments(std::string_view usage, std::size_t optional = 0) {
    const std::size_t wanted = Words(usage).size() - 1;
    const std::size_t given = words_.size() - 1;
    if (given + optional >= wanted && given <= wanted) return true;
    Fail((given < wanted ? "missing argument: " : "too many arguments: ") +
         std::string("usage is ") + std::string(usage));
    return false;
  }

  // Argument i (1-based) as a decimal integer in lo..hi.
  int Number(std::size_t i, std::string_view what, long long lo, long long hi) {
    const std::string_view word = words_[i];
    long long value = 0;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    const bool digits = !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) ||
                                          (word[0] == '-' && word.size() > 1));
    if (!digits || end != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
      Fail(std::string(what) + " must be a whole number, not " + Quoted(word));
      return 0;
    }
    if (ec == std::errc::result_out_of_range || value < lo || value > hi) {
      Fail(std::string(what) + " must be " + std::to_string(lo) + ".." + std::to_string(hi) +
           ", not " + Shown(word));
      return 0;
    }
    return static_cast<int>(value);
  }

  std::optional<MouseButton> ButtonName(std::size_t i) {
    if (SameName(words_[i], "left")) return MouseButton::kLeft;
    if (SameName(words_[i], "right")) return MouseButton::kRight;
    Fail("unknown mouse button " + Quoted(words_[i]) + " (left or right)");
    return std::nullopt;
  }

  std::uint8_t ModifierBit(std::size_t i) {
    struct Modifier {
      std::string_view name;
      std::uint8_t bit;
    };
    constexpr Modifier kModifiers[] = {{"LShift", platform::shift::kLeftShift},
                                       {"RShift", platform::shift::kRightShift},
                                       {"Ctrl", platform::shift::kCtrl},
                                       {"Alt", platform::shift::kAlt}};
    for (const Modifier& m : kModifiers) {
      if (SameName(words_[i], m.name)) return m.bit;
    }
    Fail("unknown modifier " + Quoted(words_[i]) + " (LShift, RShift, Ctrl or Alt)");
    return 0;
  }

  // "Alt-X", "Ctrl-A", "Shift-Tab", "F1", "a".
  KeyStroke Key(std::size_t i) {
    std::string_view rest = words_[i];
    KeyModifiers mods;
    struct Prefix {
      std::string_view text;
      bool KeyModifiers::*flag;
    };
    constexpr Prefix kPrefixes[] = {{"Shift-", &KeyModifiers::shift},
                                    {"Ctrl-", &KeyModifiers::ctrl},
                                    {"Alt-", &KeyModifiers::alt}};
    for (bool more = true; more;) {
      more = false;
      for (const Prefix& p : kPrefixes) {
        if (rest.size() > p.text.size() && StartsWithName(rest, p.text)) {
          if (mods.*p.flag) {
            Fail("modifier " + std::string(p.text.substr(0, p.text.size() - 1)) +
                 " given twice in " + Quoted(words_[i]));
            return {};
          }
          mods.*p.flag = true;
          rest.remove_prefix(p.text.size());
          more = true;
        }
      }
    }
    if (!IsBiosKeyName(rest)) {
      Fail("unknown key " + Quoted(rest) +
           " (a printable character, Enter, Escape, Space, Tab, Backspace, Up, Down, Left, "
           "Right, Home, End, PgUp, PgDn, Insert, Delete, F1..F12)");
      return {};
    }
    const auto key = BiosKeyByName(rest, mods);
    if (!key) {
      Fail("the keyboard reports no code for " + Quoted(words_[i]));
      return {};
    }
    return *key;
  }

  std::string_view Word(std::size_t i) const { return words_[i]; }
  std::size_t Count() const { return words_.size(); }

 private:
  std::vector<std::string_view> words_;
  std::string error_;
};

// Screen shots stay inside the output folder.
std::string CheckShotName(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) {
    return "shot name " + Quoted(name) + " holds character code 0, which no file name can";
  }
  const std::filesystem::path path{std::string(name)};
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
    return "shot name " + Quoted(name) + " must be relative to the output folder";
  }
  for (const auto& part : path) {
    if (part == "..") return "shot name " + Quoted(name) + " must not leave the output folder";
  }
  if (!path.has_filename() || path.filename() == ".") {
    return "shot name " + Quoted(name) + " names a folder, not a file";
  }
  return {};
}

// The cursor's picture stops with its corner at 638, 478; so does a goto.
constexpr int kMaxGotoX = 638;
constexpr int kMaxGotoY = 478;
constexpr int kMaxX = 639;
constexpr int kMaxY = 479;

// One command line into its steps; returns what is wrong, or "".
std::string ParseCommand(std::string_view line, std::vector<Step>& steps) {
  LineReader in(Words(line));
  const std::string_view command = in.Word(0);

  if (command == "wait") {
    if (in.Arguments("wait N")) steps.push_back(step::Wait{in.Number(1, "N", 1, INT_MAX)});
  } else if (command == "move") {
    if (in.Arguments("move DX DY")) {
      const int dx = in.Number(1, "DX", SHRT_MIN, SHRT_MAX);
      const int dy = in.Number(2, "DY", SHRT_MIN, SHRT_MAX);
      steps.push_back(step::Move{dx, dy});
    }
  } else if (command == "goto") {
    if (in.Arguments("goto X Y")) {
      const int x = in.Number(1, "X", 0, kMaxGotoX);
      const int y = in.Number(2, "Y", 0, kMaxGotoY);
      steps.push_back(step::Goto{x, y});
    }
  } else if (command == "down" || command == "up") {
    if (in.Arguments(command == "down" ? "down B" : "up B")) {
      if (const auto b = in.ButtonName(1)) steps.push_back(step::Button{*b, command == "down"});
    }
  } else if (command == "click") {
    if (in.Arguments("click B", 1)) {
      const auto b = in.Count() > 1 ? in.ButtonName(1) : MouseButton::kLeft;
      if (b) {
        steps.push_back(step::Button{*b, true});
        steps.push_back(step::Wait{2});
        steps.push_back(step::Button{*b, false});
        steps.push_back(step::Wait{2});
      }
    }
  } else if (command == "key") {
    if (in.Arguments("key K")) steps.push_back(step::Keys{{in.Key(1)}});
  } else if (command == "type") {
    // The text is the rest of the line after the one blank that follows the command.
    const std::size_t at = line.find("type") + 4;
    const std::string_view text = at < line.size() ? line.substr(at + 1) : std::string_view{};
    if (text.empty()) {
      in.Fail("missing argument: usage is type TEXT");
    } else {
      step::Keys keys;
      for (const char c : text) {
        const auto key = BiosKeyForCharacter(static_cast<std::uint8_t>(c));
        if (!key) {
          in.Fail("character code 0 cannot be typed");
          break;
        }
        keys.keys.push_back(*key);
      }
      steps.push_back(std::move(keys));
    }
  } else if (command == "hold" || command == "release") {
    if (in.Arguments(command == "hold" ? "hold M" : "release M")) {
      steps.push_back(step::Shift{in.ModifierBit(1), command == "hold"});
    }
  } else if (command == "shot") {
    if (in.Arguments("shot NAME")) {
      const std::string problem = CheckShotName(in.Word(1));
      if (!problem.empty()) in.Fail(problem);
      steps.push_back(step::Shot{std::string(in.Word(1))});
    }
  } else if (command == "expect") {
    if (in.Count() == 6) {
      const int x1 = in.Number(1, "X1", 0, kMaxX);
      const int y1 = in.Number(2, "Y1", 0, kMaxY);
      const int x2 = in.Number(3, "X2", 0, kMaxX);
      const int y2 = in.Number(4, "Y2", 0, kMaxY);
      const int c = in.Number(5, "C", 0, 15);
      steps.push_back(
          step::Expect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), c});
    } else if (in.Count() == 4) {
      const int x = in.Number(1, "X", 0, kMaxX);
      const int y = in.Number(2, "Y", 0, kMaxY);
      const int c = in.Number(3, "C", 0, 15);
      steps.push_back(step::Expect{x, y, x, y, c});
    } else {
      in.Fail(std::string(in.Count() < 4 ? "missing argument" : "wrong number of arguments") +
              ": usage is expect X Y C or expect X1 Y1 X2 Y2 C");
    }
  } else if (command == "quit") {
    if (in.Arguments("quit")) steps.push_back(step::Quit{});
  } else {
    in.Fail("unknown command " + Quoted(command));
  }
  return in.Error();
}

// Counts the bytes and lines of a script as they come and tells the first limit passed.
class LimitCheck {
 public:
  // Takes the next bytes; false once a limit is passed, with Problem() saying which.
  bool Take(std::string_view bytes) {
    for (const char c : bytes) {
      if (++bytes_ > kMaxScriptBytes) {
        problem_ = "the script is longer than " + std::to_string(kMaxScriptBytes) +
                   " bytes (64 MiB), the most a script may be";
        return false;
      }
      if (c == '\n') {
        ++line_;
        lineBytes_ = 0;
      } else if (++lineBytes_ > kMaxLineBytes) {
        problem_ = "the line is longer than " + std::to_string(kMaxLineBytes) +
                   " bytes, the most a script line may be";
        return false;
      }
    }
    return true;
  }

  // "FILE:LINE: what", for the line where the limit was passed.
  std::string Message(std::string_view fileName) const {
    return std::string(fileName) + ":" + std::to_string(line_) + ": " + problem_;
  }

 private:
  std::size_t bytes_ = 0;
  std::size_t lineBytes_ = 0;
  int line_ = 1;
  std::string problem_;
};

// Reads `in` to its end or to the first limit passed, a block at a time, so that memory
// never holds more than the limit.
bool ReadBounded(std::istream& in, const std::string& name, std::string& text, std::string& error) {
  LimitCheck limits;
  std::string read;
  std::vector<char> block(64 * 1024);
  for (;;) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::string_view got(block.data(), static_cast<std::size_t>(in.gcount()));
    if (!limits.Take(got)) {
      error = limits.Message(name);
      return false;
    }
    read.append(got);
    if (!in) break;
  }
  if (in.bad()) {
    error = name + ": cannot be read";
    return false;
  }
  text = std::move(read);
  return true;
}

}  // namespace

std::vector<std::string> ParseScript(std::string_view text, std::string_view fileName,
                                     Script& script) {
  Script parsed;
  parsed.fileName = std::string(fileName);
  if (LimitCheck limits; !limits.Take(text)) return {limits.Message(fileName)};
  std::vector<std::string> errors;
  int lineNumber = 0;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // left by some editors
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;

    std::vector<Step> steps;
    const std::string problem = ParseCommand(line, steps);
    if (!problem.empty()) {
      errors.push_back(parsed.fileName + ":" + std::to_string(lineNumber) + ": " + problem);
      continue;
    }
    for (Step& s : steps) parsed.steps.push_back({lineNumber, std::string(trimmed), s});
  }
  if (errors.empty()) script = std::move(parsed);
  return errors;
}

bool ReadScriptText(const std::string& path, std::istream& in, std::string& text,
                    std::string& error) {
  const std::string name = ScriptDisplayName(path);
  if (path == "-") return ReadBounded(in, name, text, error);
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = name + ": cannot be read: it is a folder";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = name + ": cannot be read: " +
            (std::filesystem::exists(path, ec) ? "permission denied" : "no such file");
    return false;
  }
  return ReadBounded(file, name, text, error);
}

std::string ScriptDisplayName(const std::string& path) {
  return path == "-" ? "<stdin>" : path;
}

}  // namespace tesseral::hosts

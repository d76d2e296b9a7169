// The input script of the headless host: parsing and checking.
//
// One command a line, words separated by blanks (spaces or tabs); a line whose first
// non-blank character is '#' is a comment, blank lines are skipped, and a carriage return
// at the end of a line (and a UTF-8 byte order mark at the start) is ignored. The whole
// script is checked before anything runs, so a parsed Script holds only commands that can
// be carried out. Text (`type`, a `key` character) is UTF-8 whose every character the
// font's code page (437) has; each is typed as its code there. The glyphs the font draws
// for the control codes (U+263A for 1 .. U+25BC for 31, U+2302 for 127) count as those
// codes, typed as characters (TypedKeys).
//
// A parsed script keeps one compact step a line (8 bytes, and the bytes of a `type` text,
// a shot's name or a goto's line in a pool beside), never the script's text, and a script
// read from a stream is parsed as it is read, so that memory grows by little more than the
// steps whatever the script's length. Errors are kept for the first kMaxErrors bad lines;
// one more line says how many more there were.
//
// The commands, their arguments and what they do are the rows of ScriptCommands()
// (tesseral/hosts/common/script_commands.h).
//
// Command words are lower case; button, modifier and key names (other than single
// characters) are matched ignoring case.
//
// A script is at most kMaxScriptBytes long and each line at most kMaxLineBytes; past either
// the script is refused as a whole, naming the line where the limit was passed. Messages
// quote at most kMaxShownBytes of a word, with control bytes, bytes 127..255 and the
// backslash written as \xNN.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "tesseral/hosts/common/bios_keys.h"
#include "tesseral/hosts/common/script_commands.h"
#include "tesseral/platform/keyboard.h"
#include "tesseral/platform/mouse_driver.h"

namespace tesseral::hosts {

inline constexpr std::size_t kMaxScriptBytes = 64 * 1024 * 1024;  // 64 MiB
inline constexpr std::size_t kMaxLineBytes = 4096;                // without the line feed
inline constexpr std::size_t kMaxShownBytes = 40;
inline constexpr std::size_t kMaxShownPathBytes = 160;  // of a file name in a message
// A shot's file name (each part of it) leaves room for the temporary name beside it.
inline constexpr std::size_t kMaxShotPartBytes = 200;
inline constexpr std::size_t kMaxShotNameBytes = 1000;
inline constexpr std::size_t kMaxErrors = 10;  // bad lines named; the rest are counted

// A word of the script or a file name as a message shows it: cut after `most` bytes (with
// "..."), and every byte a terminal could take for a control (and the backslash that marks
// them) written as \xNN.
std::string Shown(std::string_view s, std::size_t most = kMaxShownBytes);
// A file name in a message: Shown with room for a long path.
std::string ShownPath(std::string_view path);

// In a `type` text's codes, the mark before a control code that was given by its glyph.
inline constexpr char kDrawnControl = '\0';

// Calls `key` with the keys that a `type` text's codes type from byte `at` on, at most `most`
// of them, and returns the byte after the last one typed. A code is typed by its key
// (BiosKeyForCharacter: Tab's for 9, Ctrl-A for 1). A control code given by its glyph is a
// character, not a command: it comes as Alt and the keypad give a code, with scan code 0
// ("\u263A" is {1, 0}), so that no program reads it as a key press of Ctrl or Tab. The code is
// what a program's GetKey reads all the same; a form acts on 8, 9, 13 and 27 (Backspace, Tab,
// Enter, Escape) whichever way they come, as on the machine.
template <class KeyFn>
std::size_t TypeKeysFrom(std::string_view codes, std::size_t at, std::size_t most, KeyFn&& key) {
  for (std::size_t typed = 0; at < codes.size() && typed < most; ++at, ++typed) {
    const auto code = static_cast<std::uint8_t>(codes[at]);
    if (code == static_cast<std::uint8_t>(kDrawnControl) && at + 1 < codes.size()) {
      key(platform::KeyStroke{static_cast<std::uint8_t>(codes[++at]), 0});
    } else {
      key(*BiosKeyForCharacter(code));
    }
  }
  return at;
}

// Calls `key` with each key that a `type` text's codes type (TypeKeysFrom), and returns how
// many.
template <class KeyFn>
std::size_t TypedKeys(std::string_view codes, KeyFn&& key) {
  std::size_t count = 0;
  TypeKeysFrom(codes, 0, codes.size(), [&](platform::KeyStroke typed) {
    ++count;
    key(typed);
  });
  return count;
}

// One step of the script as a value, for those who look at a parsed script.
namespace step {
struct Wait {
  int frames;
};
struct Move {
  int dx;
  int dy;
};
struct Goto {
  int x;
  int y;
};
struct Button {
  platform::MouseButton button;
  bool down;
};
// down B, wait 2, up B, wait 2.
struct Click {
  platform::MouseButton button;
};
struct Keys {
  std::vector<platform::KeyStroke> keys;
};
struct Shift {
  std::uint8_t bit;
  bool held;
};
struct Shot {
  std::string name;
};
struct Expect {
  int x1;
  int y1;
  int x2;
  int y2;
  int colour;
};
struct Quit {};
}  // namespace step

using Step = std::variant<step::Wait, step::Move, step::Goto, step::Button, step::Click, step::Keys,
                          step::Shift, step::Shot, step::Expect, step::Quit>;

struct ScriptStep {
  int line;  // 1-based line of the script file
  Step step;
};

// CompactStep, the step as the script keeps it, is the table's (script_commands.h).

// The parsed steps: compact, in blocks that never move, and their pool.
class StepList : public StepPool {
 public:
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const CompactStep& Compact(std::size_t i) const {
    return (*stepBlocks_[i / kStepBlock])[i % kStepBlock];
  }
  // The 1-based script line of step i.
  int Line(std::size_t i) const;
  // Pool bytes of a step that has them.
  std::string_view Pooled(const CompactStep& s) const override;
  // A goto's target, and its line as written (without surrounding blanks).
  struct ScreenTarget {
    int x;
    int y;
  };
  ScreenTarget GotoTarget(const CompactStep& s) const;
  std::string GotoText(const CompactStep& s) const;
  // The step as a value.
  ScriptStep operator[](std::size_t i) const;
  ScriptStep at(std::size_t i) const;

  class Iterator {
   public:
    Iterator(const StepList* list, std::size_t i) : list_(list), i_(i) {}
    ScriptStep operator*() const { return (*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return i_ != o.i_; }

   private:
    const StepList* list_;
    std::size_t i_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // Adds a step (its stride left to this) of the given line, after every step so far.
  void Add(CompactStep s, int line) {
    const int stride = line - lastLine_;
    if (stride < 1 || stride > 15 || count_ % kLinesEvery == 0) return AddFirstOrFar(s, line);
    s.kindAndStride = static_cast<std::uint8_t>((s.kindAndStride & 0x0F) | stride << 4);
    (*stepBlocks_.back())[count_ % kStepBlock] = s;
    ++count_;
    lastLine_ = line;
  }
  // Puts bytes into the pool; returns where they are.
  std::uint32_t Pool(std::string_view bytes);

 private:
  // Add for a step whose line is kept whole: every kLinesEvery-th, and one far from the last.
  void AddFirstOrFar(CompactStep s, int line);

  static constexpr std::size_t kBlockBytes = 1 << 20;  // more than any line
  static constexpr std::size_t kLinesEvery = 1024;     // steps between lines kept whole
  static constexpr std::size_t kStepBlock = 8 * 1024;  // steps a block (64 KiB)
  static_assert(kStepBlock % kLinesEvery == 0);
  // Not cleared: only the steps added are read.
  std::vector<std::unique_ptr<std::array<CompactStep, kStepBlock>>> stepBlocks_;
  std::size_t count_ = 0;
  std::vector<int> lines_;                             // the line of every kLinesEvery-th step
  std::vector<std::pair<std::size_t, int>> farLines_;  // steps of stride 0, and their lines
  int lastLine_ = 0;
  std::vector<std::unique_ptr<std::array<char, kBlockBytes>>> blocks_;
  std::size_t used_ = kBlockBytes;           // of the last block
  std::optional<std::uint32_t> lastPooled_;  // where the last bytes pooled lie
  std::size_t lastSize_ = 0;
};

struct Script {
  std::string fileName;  // as messages name it
  StepList steps;
};

// Parses a script given a piece at a time, as it is read: each complete line is checked
// and kept as its steps at once.
class ScriptParser {
 public:
  // `commands`, the table of script commands (ScriptCommands()), must outlive the parser.
  explicit ScriptParser(std::string_view fileName,
                        std::span<const ScriptCommand> commands = ScriptCommands());
  // Takes the next bytes; false once a limit is passed, after which the script is refused
  // with that one message.
  bool Take(std::string_view bytes);
  // Ends the text. On success moves the steps into `script` and returns no errors;
  // otherwise "FILE:LINE: what is wrong" for the first kMaxErrors bad lines, then
  // "FILE: and N more bad lines" when there were more.
  std::vector<std::string> Finish(Script& script);

 private:
  // A command word that QuickLines knows: its key (0 for a free slot), and for each number of
  // arguments the row that FormFor chooses when QuickLines can read it (-1 when not).
  struct QuickWord {
    std::uint64_t key = 0;
    std::array<std::int16_t, kMaxCommandArguments + 1> rows{};
  };
  static constexpr std::size_t kQuickSlots = 64;  // twice the most words kept in it

  void Line(std::string_view line);
  std::size_t QuickLines(const char* begin, const char* feedsEnd, const char* end);

  std::span<const ScriptCommand> commands_;
  std::vector<std::uint64_t> keys_;  // each row's word, as the parser compares it
  std::array<QuickWord, kQuickSlots> quick_{};
  std::string pooled_;  // a line's bytes for the pool, while it is parsed
  Script parsed_;
  std::string partial_;  // a line whose end has not come yet
  std::vector<std::string> errors_;
  std::size_t moreErrors_ = 0;
  std::size_t bytes_ = 0;
  int line_ = 0;  // lines completed
  bool first_ = true;
  std::string limit_;  // the limit passed, when one was
};

// Parses and checks the whole text. On success fills `script` and returns no errors;
// otherwise returns the messages (see ScriptParser::Finish).
std::vector<std::string> ParseScript(std::string_view text, std::string_view fileName,
                                     Script& script);
// The same with a table of commands of one's own.
std::vector<std::string> ParseScript(std::string_view text, std::string_view fileName,
                                     Script& script, std::span<const ScriptCommand> commands);

// Reads and parses a script file, or standard input (`in`) for "-", a block at a time.
// Returns the messages: that the file cannot be read, or a limit it passed (naming the line,
// so that an endless stream such as /dev/zero or a pipe is refused without reading more than
// the limit), or its bad lines; none when `script` was filled.
std::vector<std::string> ReadScript(const std::string& path, std::istream& in, Script& script);

// Reads a script's text whole, with the same limits and messages as ReadScript.
bool ReadScriptText(const std::string& path, std::istream& in, std::string& text,
                    std::string& error);
// The name messages use for a script path ("<stdin>" for "-"), shown as messages show names.
std::string ScriptDisplayName(const std::string& path);

}  // namespace tesseral::hosts

#include "tesseral/hosts/headless/script.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "tesseral/hosts/common/bios_keys.h"
#include "tesseral/hosts/common/code_page.h"
#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {

namespace {

using platform::KeyStroke;
using platform::MouseButton;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The words of a line: the first kMaxWords, and how many there are in all. Left
// uninitialised beyond `count`: it is made for every line.
constexpr std::size_t kMaxWords = 8;
struct WordList {
  struct Word {
    const char* start;
    std::size_t size;
  };
  Word words[kMaxWords];
  std::size_t count = 0;
  // i must be below both kMaxWords and count, which can be the larger of the two; callers
  // therefore compare the count before they read arguments. The longest command, expect, has six
  // words.
  std::string_view operator[](std::size_t i) const { return {words[i].start, words[i].size}; }
};

// The words are views into `line`, so its bytes must outlive the list.
WordList Words(std::string_view line) {
  WordList list;
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p < end) {
    while (p < end && IsBlank(*p)) ++p;
    const char* start = p;
    while (p < end && !IsBlank(*p)) ++p;
    // After trailing blanks p and start are both at the end, and no word is counted.
    if (p > start) {
      if (list.count < kMaxWords) {
        list.words[list.count] = {start, static_cast<std::size_t>(p - start)};
      }
      // Words past kMaxWords are still counted, so that a line of nine words is refused for its
      // number of arguments and not cut to eight.
      ++list.count;
    }
  }
  return list;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool StartsWithName(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameName(s.substr(0, prefix.size()), prefix);
}

std::string Quoted(std::string_view s) {
  std::string quoted = "'";
  return quoted.append(Shown(s)).append("'");
}

// The text's characters in the font's code page: UTF-8, each character one the code page
// has (below 0x80 every byte is itself), or the glyph the font draws for a control code,
// which is written as kDrawnControl and the code (see TypedKeys). Returns what is wrong, or "".
std::string CodePageText(std::string_view text, std::string& codes) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (byte == 0) return "character code 0 cannot be typed";
      codes += static_cast<char>(byte);
      ++at;
      continue;
    }
    const char32_t code = NextCodePoint(text, at);
    const std::string_view bytes = text.substr(start, at - start);
    if (code == kBadCodePoint || code < 0x80 || code > 0x10FFFF) {
      return "the text is not UTF-8 at " + Quoted(bytes);
    }
    const auto character = CodePageCharacter(code);
    if (const auto control = ControlCodeDrawnAs(code); !character && control) {
      codes += kDrawnControl;
      codes += static_cast<char>(*control);
      continue;
    }
    if (!character) {
      constexpr char kHex[] = "0123456789ABCDEF";
      std::string name = "U+";
      for (int shift = code > 0xFFFFF ? 20 : code > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4) {
        name += kHex[(code >> shift) & 0xF];
      }
      return "the character " + Quoted(bytes) + " (" + name +
             ") is not in the font's code page (437)";
    }
    codes += static_cast<char>(*character);
  }
  return {};
}

// The words of one command line and the first thing wrong with them.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : words_(Words(line)) {}

  const std::string& Error() const { return error_; }
  bool Ok() const { return error_.empty(); }
  // Only the first message is kept. A command can thus go on reading its other arguments after a
  // bad one, and the leftmost mistake is the one reported.
  void Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }

  // Argument i (1-based) as a decimal integer in lo..hi.
  int Number(std::size_t i, std::string_view what, long long lo, long long hi) {
    const std::string_view word = words_[i];
    long long value = 0;
    const char* first = word.data();
    const char* last = word.data() + word.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    const bool digits = !word.empty() &&
                        ((word[0] >= '0' && word[0] <= '9') || (word[0] == '-' && word.size() > 1));
    // A number too large for long long still has all its digits consumed, so it passes here and
    // gets the range message below; "12x" stops before the end and "+5" does not start with a
    // digit or a minus, so both are refused as no whole number.
    if (!digits || end != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
      Fail(std::string(what) + " must be a whole number, not " + Quoted(word));
      return 0;
    }
    // from_chars leaves value at 0 when the number is out of range, and 0 may lie within lo..hi,
    // so ec has to be looked at as well.
    if (ec == std::errc::result_out_of_range || value < lo || value > hi) {
      Fail(std::string(what) + " must be " + std::to_string(lo) + ".." + std::to_string(hi) +
           ", not " + Shown(word));
      return 0;
    }
    // The cast loses nothing as long as the caller's lo and hi fit in an int.
    return static_cast<int>(value);
  }

  // A button's value in the table's names: 0 left, 1 right.
  std::optional<int> ButtonName(std::size_t i) {
    for (const ScriptName& b : kScriptButtonNames) {
      if (SameName(words_[i], b.name)) return b.value;
    }
    Fail("unknown mouse button " + Quoted(words_[i]) + " (left or right)");
    return std::nullopt;
  }

  std::uint8_t ModifierBit(std::size_t i) {
    for (const ScriptName& m : kScriptModifierNames) {
      if (SameName(words_[i], m.name)) return m.value;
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
    // Passes are repeated until one removes nothing, so prefixes may come in any order: for
    // Alt-Shift-Tab the first pass removes Alt-, the second Shift-, and the third finds only Tab.
    for (bool more = true; more;) {
      more = false;
      for (const Prefix& p : kPrefixes) {
        // Something must be left after the prefix. A bare "Alt-" therefore stays whole and is
        // refused as an unknown key, and rest does not become empty.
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
    if (!rest.empty() && static_cast<unsigned char>(rest[0]) >= 0x80)
      return Character(i, rest, mods);
    if (!IsBiosKeyName(rest)) {
      Fail("unknown key " + Quoted(rest) +
           " (a printable character, Enter, Escape, Space, Tab, Backspace, Up, Down, Left, "
           "Right, Home, End, PgUp, PgDn, Insert, Delete, F1..F12)");
      return {};
    }
    // A known key can still lack a code under the given modifiers, which is a different error from
    // an unknown name.
    const auto key = BiosKeyByName(rest, mods);
    if (!key) {
      Fail("the keyboard reports no code for " + Quoted(words_[i]));
      return {};
    }
    return *key;
  }

  // A character of the code page's upper half, or the glyph of a control code, given as
  // UTF-8 ("é", "☺"): typed as itself, as the keypad with Alt gives it, so without modifiers.
  KeyStroke Character(std::size_t i, std::string_view rest, KeyModifiers mods) {
    std::string code;
    if (std::string problem = CodePageText(rest, code); !problem.empty()) {
      Fail(problem);
      return {};
    }
    KeyStroke key{};
    if (TypedKeys(code, [&](KeyStroke typed) { key = typed; }) != 1) {
      Fail("unknown key " + Quoted(rest) + " (one character, or a key name)");
      return {};
    }
    if (mods.shift || mods.ctrl || mods.alt) {
      Fail("the keyboard reports no code for " + Quoted(words_[i]));
      return {};
    }
    return key;
  }

  std::string_view Word(std::size_t i) const { return words_[i]; }
  std::size_t Count() const { return words_.count; }

 private:
  WordList words_;
  std::string error_;
};

// Screen shots stay inside the output folder, with names a file system takes beside their
// temporary files.
std::string CheckShotName(std::string_view name) {
  // Tested first, because a file name handed to the system as a C string would end at the zero
  // byte.
  if (name.find('\0') != std::string_view::npos) {
    return "shot name " + Quoted(name) + " holds character code 0, which no file name can";
  }
  // The name is measured as written, before ShotFileName may add the four bytes of ".png".
  if (name.size() > kMaxShotNameBytes) {
    return "shot name " + Quoted(name) + " is longer than " + std::to_string(kMaxShotNameBytes) +
           " bytes, the most a shot's name may be";
  }
  const std::filesystem::path path{std::string(name)};
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
    return "shot name " + Quoted(name) + " must be relative to the output folder";
  }
  // A ".." is refused wherever it stands, even in "a/../b.png", which would end up inside the
  // folder again.
  for (const auto& part : path) {
    if (part == "..") return "shot name " + Quoted(name) + " must not leave the output folder";
    if (part.native().size() > kMaxShotPartBytes) {
      return "shot name " + Quoted(name) + " has a part longer than " +
             std::to_string(kMaxShotPartBytes) + " bytes, the most a shot's file name may be";
    }
  }
  // "shots/" has an empty last part and "." is the folder itself; neither gives a file to write.
  if (!path.has_filename() || path.filename() == ".") {
    return "shot name " + Quoted(name) + " names a folder, not a file";
  }
  return {};
}

// The file a shot writes: its name, with ".png" when it has no extension.
std::string ShotFileName(std::string_view name) {
  // Any extension counts, so "menu" becomes "menu.png" but "menu.v2" stays as it is and is not
  // given ".png".
  std::string file(name);
  if (!std::filesystem::path(file).has_extension()) file += ".png";
  return file;
}

using Kind = CompactStep::Kind;

// A word's length and its first seven bytes as one number, so that a line's word is found
// among the rows' by comparing numbers (and, for a longer word, its bytes).
std::uint64_t WordKey(std::string_view word) {
  const auto byte = [word](std::size_t i) {
    return std::uint64_t{static_cast<unsigned char>(word[i])} << (8 * (i + 1));
  };
  std::uint64_t key = std::min<std::size_t>(word.size(), 0xFF);
  switch (std::min<std::size_t>(word.size(), 7)) {
    case 7:
      key |= byte(6);
      [[fallthrough]];
    case 6:
      key |= byte(5);
      [[fallthrough]];
    case 5:
      key |= byte(4);
      [[fallthrough]];
    case 4:
      key |= byte(3);
      [[fallthrough]];
    case 3:
      key |= byte(2);
      [[fallthrough]];
    case 2:
      key |= byte(1);
      [[fallthrough]];
    case 1:
      key |= byte(0);
      break;
    default:
      break;
  }
  return key;
}

// The rows of `word` in `commands`, whose words' keys are `keys`: its forms, rows next to
// one another.
std::span<const ScriptCommand> FormsOf(std::span<const ScriptCommand> commands,
                                       std::span<const std::uint64_t> keys, std::string_view word) {
  const std::uint64_t key = WordKey(word);
  const auto same = [&](std::size_t i) {
    return keys[i] == key && (word.size() <= 7 || commands[i].word == word);
  };
  std::size_t first = 0;
  while (first < commands.size() && !same(first)) ++first;
  std::size_t end = first;
  while (end < commands.size() && same(end)) ++end;
  return commands.subspan(first, end - first);
}

// The form whose number of arguments the line gives, or null with the line's error.
const ScriptCommand* FormFor(std::span<const ScriptCommand> forms, LineReader& in) {
  const std::size_t given = in.Count() - 1;
  std::size_t fewest = SIZE_MAX;
  for (const ScriptCommand& form : forms) {
    const std::size_t wanted = form.ArgumentCount();
    if (given + form.optional >= wanted && given <= wanted) return &form;
    fewest = std::min(fewest, wanted - form.optional);
  }
  std::string usage = "usage is ";
  for (const ScriptCommand& form : forms) {
    if (&form != forms.data()) usage += " or ";
    usage += form.Usage();
  }
  in.Fail((given < fewest     ? "missing argument: "
           : forms.size() > 1 ? "wrong number of arguments: "
                              : "too many arguments: ") +
          usage);
  return nullptr;
}

// Adds the step of `command` with `values` to `steps`; `pooled` holds the bytes its text
// arguments put there, and then those the step keeps in the pool.
inline void KeepStep(const ScriptCommand& command, const CommandValues& values, std::string& pooled,
                     StepList& steps, int line) {
  CompactStep made = command.pack(values, pooled);
  made.kindAndStride = command.kind;
  if (!pooled.empty()) {
    made.a = steps.Pool(pooled);
    made.b = static_cast<std::uint16_t>(pooled.size());
  }
  steps.Add(made, line);
}

// One command line (`trimmed` without its surrounding blanks) into its step, added to
// `steps` when it is good; returns what is wrong, or "". What the line means is its row's.
// `pooled` is the parser's scratch for the bytes the step keeps in the pool, so that no line
// makes a string of its own.
std::string ParseCommand(std::string_view line, std::string_view trimmed, std::uint32_t number,
                         StepList& steps, bool keep, std::span<const ScriptCommand> commands,
                         std::span<const std::uint64_t> keys, std::string& pooled) {
  LineReader in(line);
  const std::string_view word = in.Word(0);
  const std::span<const ScriptCommand> forms = FormsOf(commands, keys, word);
  if (forms.empty()) {
    in.Fail("unknown command " + Quoted(word));
    return in.Error();
  }
  const ScriptCommand* command = nullptr;
  CommandValues values;
  values.line = trimmed;
  pooled.clear();
  if (forms[0].arguments[0].type == ScriptArgument::kText) {
    // The text is the rest of the line after the one blank that follows the command.
    const std::size_t at = static_cast<std::size_t>(word.data() - line.data()) + word.size();
    const std::string_view text = at < line.size() ? line.substr(at + 1) : std::string_view{};
    if (text.empty()) {
      in.Fail("missing argument: usage is " + forms[0].Usage());
    } else if (std::string problem = CodePageText(text, pooled); !problem.empty()) {
      in.Fail(problem);
    }
    command = &forms[0];
  } else if ((command = FormFor(forms, in)) != nullptr) {
    const std::size_t given = in.Count() - 1;
    for (std::size_t i = 0; i < given; ++i) {
      const ScriptArgumentSpec& argument = command->arguments[i];
      switch (argument.type) {
        case ScriptArgument::kNumber:
          values.arg[i] = in.Number(i + 1, argument.name, argument.lo, argument.hi);
          break;
        case ScriptArgument::kButton:
          if (const auto b = in.ButtonName(i + 1)) values.arg[i] = *b;
          break;
        case ScriptArgument::kModifier:
          values.arg[i] = in.ModifierBit(i + 1);
          break;
        case ScriptArgument::kKey: {
          const KeyStroke key = in.Key(i + 1);
          values.arg[i] = key.character | key.scan << 8;
          break;
        }
        case ScriptArgument::kText:
          break;  // only as the first
        case ScriptArgument::kShotName:
          if (const std::string problem = CheckShotName(in.Word(i + 1)); !problem.empty()) {
            in.Fail(problem);
          } else {
            pooled = ShotFileName(in.Word(i + 1));
          }
          break;
      }
    }
  }
  if (in.Ok() && keep) KeepStep(*command, values, pooled, steps, static_cast<int>(number));
  return in.Error();
}

// The limits of a script's text, checked as it comes (ReadScriptText's reading whole).
class LimitCheck {
 public:
  // Takes the next bytes; false once a limit is passed, with Problem() saying which.
  bool Take(std::string_view bytes) {
    for (const char c : bytes) {
      // The script's limit is tested before the line's, so it wins when one byte passes both;
      // ScriptParser::Take keeps the same order. A script of exactly kMaxScriptBytes is accepted.
      if (++bytes_ > kMaxScriptBytes) {
        problem_ = ScriptTooLong();
        return false;
      }
      // The newline counts towards the script's size but not towards its line's; a carriage return
      // counts towards both.
      if (c == '\n') {
        ++line_;
        lineBytes_ = 0;
      } else if (++lineBytes_ > kMaxLineBytes) {
        problem_ = LineTooLong();
        return false;
      }
    }
    return true;
  }

  static std::string ScriptTooLong() {
    return "the script is longer than " + std::to_string(kMaxScriptBytes) +
           " bytes (64 MiB), the most a script may be";
  }
  static std::string LineTooLong() {
    return "the line is longer than " + std::to_string(kMaxLineBytes) +
           " bytes, the most a script line may be";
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

constexpr std::size_t kReadBlock = 64 * 1024;

// Reads `in` to its end or to the first limit passed, a block at a time, so that memory
// never holds more than the limit.
bool ReadBounded(std::istream& in, const std::string& name, std::string& text, std::string& error) {
  LimitCheck limits;
  std::string read;
  std::vector<char> block(kReadBlock);
  for (;;) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::string_view got(block.data(), static_cast<std::size_t>(in.gcount()));
    if (!limits.Take(got)) {
      error = limits.Message(name);
      return false;
    }
    read.append(got);
    // The last read usually comes back short and sets the stream's failure state, so its bytes are
    // taken before the state is tested.
    if (!in) break;
  }
  // The end of the input sets only the eof and fail bits; bad means that reading itself broke, and
  // then the part read is not handed out.
  if (in.bad()) {
    error = name + ": cannot be read";
    return false;
  }
  text = std::move(read);
  return true;
}

// Why a script file cannot be opened, or "" with `file` open.
std::string OpenProblem(const std::string& path, const std::string& name, std::ifstream& file) {
  std::error_code ec;
  // Asked before opening, since on Linux a folder can be opened for reading and would fail only at
  // the first read.
  if (std::filesystem::is_directory(path, ec)) return name + ": cannot be read: it is a folder";
  file.open(path, std::ios::binary);
  if (file) return {};
  return name + ": cannot be read: " +
         (std::filesystem::exists(path, ec) ? "permission denied" : "no such file");
}

}  // namespace

// Keeps printable ASCII and writes other bytes as \x and two hex digits, so that a quoted name
// cannot break a message's line; a tab becomes \x09. The backslash is escaped too, which keeps a
// real one apart from an escape. `most` counts bytes of s, so the result can be about four times
// as long.
std::string Shown(std::string_view s, std::size_t most) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : s.substr(0, most)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || byte == '\\') {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    } else {
      shown += c;
    }
  }
  if (s.size() > most) shown += "...";
  return shown;
}

std::string ShownPath(std::string_view path) {
  return Shown(path, kMaxShownPathBytes);
}

// Treats the blocks as one long array: a divided by kBlockBytes gives the block, the remainder the
// place in it. This works because Pool does not split a piece over two blocks. It is meant only
// for steps that pooled bytes; in others a and b hold something else.
std::string_view StepList::Pooled(const CompactStep& s) const {
  return {blocks_[s.a / kBlockBytes]->data() + s.a % kBlockBytes, s.b};
}

StepList::ScreenTarget StepList::GotoTarget(const CompactStep& s) const {
  const CommandValues v = UnpackStep(s, *this);
  return {v.arg[0], v.arg[1]};
}

std::string StepList::GotoText(const CompactStep& s) const {
  const CommandValues v = UnpackStep(s, *this);
  if (!v.line.empty()) return std::string(v.line);
  return ScriptLine(*FindScriptCommand(ScriptCommands(), "goto"), v);
}

// Stores bytes and returns their offset for Pooled. Only the piece pooled last is compared, so
// equal lines share bytes when no different piece was pooled between them. A piece must fit in one
// block.
std::uint32_t StepList::Pool(std::string_view bytes) {
  // Lines that repeat one another (the same shot, the same text) share their bytes.
  if (lastPooled_.has_value() && bytes.size() == lastSize_ &&
      bytes ==
          std::string_view(blocks_[*lastPooled_ / kBlockBytes]->data() + *lastPooled_ % kBlockBytes,
                           lastSize_)) {
    return *lastPooled_;
  }
  // A piece that does not fit in the rest of the block starts a new one, and that rest stays
  // unused.
  if (kBlockBytes - used_ < bytes.size()) {
    // Not cleared: only what is pooled is read.
    blocks_.push_back(
        std::unique_ptr<std::array<char, kBlockBytes>>(new std::array<char, kBlockBytes>));
    used_ = 0;
  }
  std::copy(bytes.begin(), bytes.end(), blocks_.back()->data() + used_);
  // With 100 bytes used in the third block, the offset is 2 * kBlockBytes + 100.
  const auto at = static_cast<std::uint32_t>((blocks_.size() - 1) * kBlockBytes + used_);
  used_ += bytes.size();
  lastPooled_ = at;
  lastSize_ = bytes.size();
  return at;
}

ScriptStep StepList::operator[](std::size_t i) const {
  const CompactStep& s = Compact(i);
  const CommandValues v = UnpackStep(s, *this);
  const auto button = v.arg[0] == 1 ? MouseButton::kRight : MouseButton::kLeft;
  ScriptStep out{Line(i), step::Quit{}};
  switch (s.kind()) {
    case Kind::kWait:
      out.step = step::Wait{v.arg[0]};
      break;
    case Kind::kMove:
      out.step = step::Move{v.arg[0], v.arg[1]};
      break;
    case Kind::kGoto:
      out.step = step::Goto{v.arg[0], v.arg[1]};
      break;
    case Kind::kButton:
      out.step = step::Button{button, v.arg[1] != 0};
      break;
    case Kind::kClick:
      out.step = step::Click{button};
      break;
    case Kind::kKey:
      out.step = step::Keys{{KeyStroke{static_cast<std::uint8_t>(v.arg[0] & 0xFF),
                                       static_cast<std::uint8_t>(v.arg[0] >> 8)}}};
      break;
    case Kind::kType: {
      step::Keys keys;
      TypedKeys(v.text, [&](KeyStroke key) { keys.keys.push_back(key); });
      out.step = std::move(keys);
      break;
    }
    case Kind::kShift:
      out.step = step::Shift{static_cast<std::uint8_t>(v.arg[0]), v.arg[1] != 0};
      break;
    case Kind::kShot:
      out.step = step::Shot{std::string(v.text)};
      break;
    case Kind::kExpect:
      out.step = step::Expect{v.arg[0], v.arg[1], v.arg[2], v.arg[3], v.arg[4]};
      break;
    case Kind::kQuit:
      break;
  }
  return out;
}

void StepList::AddFirstOrFar(CompactStep s, int line) {
  const int stride = line - lastLine_;
  const std::size_t i = count_;
  if (stride >= 1 && stride <= 15) {
    s.kindAndStride = static_cast<std::uint8_t>((s.kindAndStride & 0x0F) | stride << 4);
  } else {
    s.kindAndStride &= 0x0F;
    farLines_.emplace_back(i, line);
  }
  if (i % kLinesEvery == 0) {
    lines_.push_back(line);
    if (i % kStepBlock == 0) stepBlocks_.emplace_back(new std::array<CompactStep, kStepBlock>);
  }
  (*stepBlocks_.back())[i % kStepBlock] = s;
  ++count_;
  lastLine_ = line;
}

int StepList::Line(std::size_t i) const {
  std::size_t at = i / kLinesEvery * kLinesEvery;
  int line = lines_[i / kLinesEvery];
  auto far = std::lower_bound(farLines_.begin(), farLines_.end(), std::make_pair(at + 1, 0));
  for (++at; at <= i; ++at) {
    const int stride = Compact(at).Stride();
    if (stride != 0) {
      line += stride;
    } else {
      line = far->second;
      ++far;
    }
  }
  return line;
}

ScriptStep StepList::at(std::size_t i) const {
  if (i >= size()) throw std::out_of_range("StepList::at");
  return (*this)[i];
}

namespace {

// The slot of QuickLines' table where a word's key is looked for first.
std::size_t QuickSlot(std::uint64_t key, std::size_t slots) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) % slots;
}

}  // namespace

ScriptParser::ScriptParser(std::string_view fileName, std::span<const ScriptCommand> commands)
    : commands_(commands) {
  parsed_.fileName = std::string(fileName);
  for (const ScriptCommand& c : commands) keys_.push_back(WordKey(c.word));
  // Each word of at most 7 bytes, by its rows as FormsOf finds them (none when its text
  // argument makes the line's rest one word); the table kept at most half full.
  std::size_t kept = 0;
  for (std::size_t first = 0; first < commands.size() && kept < kQuickSlots / 2;) {
    std::size_t end = first + 1;
    while (end < commands.size() && keys_[end] == keys_[first]) ++end;
    if (!commands[first].word.empty() && commands[first].word.size() <= 7 && first <= INT16_MAX) {
      std::size_t slot = QuickSlot(keys_[first], kQuickSlots);
      while (quick_[slot].key != 0 && quick_[slot].key != keys_[first]) {
        slot = (slot + 1) % kQuickSlots;
      }
      if (quick_[slot].key == 0) {
        QuickWord& word = quick_[slot];
        word.key = keys_[first];
        word.rows.fill(-1);
        const bool text = commands[first].arguments[0].type == ScriptArgument::kText;
        for (std::size_t given = 0; given < word.rows.size() && !text; ++given) {
          for (std::size_t row = first; row < end && row <= INT16_MAX; ++row) {
            const ScriptCommand& form = commands[row];
            const std::size_t wanted = form.ArgumentCount();
            if (given + form.optional < wanted || given > wanted) continue;
            bool numbers = true;
            for (std::size_t i = 0; i < wanted; ++i) {
              numbers = numbers && form.arguments[i].type == ScriptArgument::kNumber;
            }
            if (numbers) word.rows[given] = static_cast<std::int16_t>(row);
            break;
          }
        }
        ++kept;
      }
    }
    first = end;
  }
}

// Reads lines from `begin` on while each is one that one pass can read: a blank line, a
// comment, or a command of at most 7 bytes whose every argument is a number written as digits
// after an optional '-'. Every line read ends at a line feed before `feedsEnd`, which is one
// (so that each loop below ends there at the latest); `end` is the end of the bytes. Returns
// the bytes taken, having kept the lines' steps; the first other line is left to Line, so
// that every message is Line's.
std::size_t ScriptParser::QuickLines(const char* const begin, const char* const feedsEnd,
                                     const char* const end) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // A line's words end at its line feed or at a carriage return just before it.
  const auto wordsEnd = [](const char* p) { return *p == '\n' || (*p == '\r' && p[1] == '\n'); };
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  // The high bit of each byte of `v` that is 0, and maybe of bytes above the first such.
  const auto zeros = [](std::uint64_t v) { return (v - kOnes) & ~v & (kOnes << 7); };
  int line = line_;
  // The line feed of the line at `p`, its step kept as line `line`; null when Line must read it.
  const auto read = [&](const char* p) -> const char* {
    const char* const lineStart = p;
    const auto within = [lineStart](const char* feed) {
      return static_cast<std::size_t>(feed - lineStart) <= kMaxLineBytes ? feed : nullptr;
    };
    while (blank(*p)) ++p;
    if (*p == '#') {
      return within(
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(feedsEnd - p))));
    }
    if (wordsEnd(p)) return within(p + (*p == '\r' ? 1 : 0));
    // The command word's key (WordKey) from eight bytes at once: the word ends at the first
    // blank, line feed or carriage return among them.
    if (std::endian::native != std::endian::little || end - p < 8) return nullptr;
    std::uint64_t eight;
    std::memcpy(&eight, p, 8);
    const std::uint64_t stops = zeros(eight ^ (kOnes * ' ')) | zeros(eight ^ (kOnes * '\t')) |
                                zeros(eight ^ (kOnes * '\n')) | zeros(eight ^ (kOnes * '\r'));
    const int length = std::countr_zero(stops) / 8;  // 8 when no byte stops it
    const char* const start = p;
    p += length;
    if (length == 0 || length == 8 || !(blank(*p) || wordsEnd(p))) return nullptr;
    const std::uint64_t key = (eight & ((std::uint64_t{1} << (8 * length)) - 1)) << 8 |
                              static_cast<std::uint64_t>(length);
    std::size_t slot = QuickSlot(key, kQuickSlots);
    while (quick_[slot].key != key) {
      if (quick_[slot].key == 0) return nullptr;
      slot = (slot + 1) % kQuickSlots;
    }
    std::array<long long, kMaxCommandArguments> numbers;
    std::size_t given = 0;
    const char* last = p;  // the end of the last word
    for (;;) {
      while (blank(*p)) ++p;
      if (wordsEnd(p)) break;
      const bool negative = *p == '-';
      p += negative ? 1 : 0;
      const char* const digits = p;
      std::uint64_t value = 0;
      for (unsigned digit; (digit = static_cast<unsigned char>(*p - '0')) < 10; ++p) {
        value = value * 10 + digit;
      }
      // 18 digits at most, so that the value is exact; a longer number is Line's.
      if (given == numbers.size() || p == digits || p - digits > 18 ||
          !(blank(*p) || wordsEnd(p))) {
        return nullptr;
      }
      numbers[given++] = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
      last = p;
    }
    const int row = quick_[slot].rows[given];
    if (row < 0) return nullptr;
    const ScriptCommand& command = commands_[static_cast<std::size_t>(row)];
    CommandValues values;
    for (std::size_t i = 0; i < given; ++i) {
      const ScriptArgumentSpec& argument = command.arguments[i];
      if (numbers[i] < argument.lo || numbers[i] > argument.hi) return nullptr;
      values.arg[i] = static_cast<int>(numbers[i]);
    }
    const char* const feed = within(p + (*p == '\r' ? 1 : 0));
    if (feed == nullptr) return nullptr;
    values.line = std::string_view(start, static_cast<std::size_t>(last - start));
    pooled_.clear();
    KeepStep(command, values, pooled_, parsed_.steps, line + 1);
    return feed;
  };
  const char* p = begin;
  while (p < feedsEnd) {
    const char* const feed = read(p);
    if (feed == nullptr) break;
    p = feed + 1;
    ++line;
  }
  line_ = line;
  return static_cast<std::size_t>(p - begin);
}

bool ScriptParser::Take(std::string_view bytes) {
  if (!limit_.empty()) return false;
  // Lines are read the quick way up to the last line feed inside the script's limit, each
  // line then inside both limits; the others as below.
  const char* const end = bytes.data() + bytes.size();
  const std::size_t lastFeed =
      bytes.substr(0, std::min(bytes.size(), kMaxScriptBytes - bytes_)).rfind('\n');
  const char* const feedsEnd =
      lastFeed == std::string_view::npos ? bytes.data() : bytes.data() + lastFeed + 1;
  while (!bytes.empty()) {
    if (bytes.data() < feedsEnd && !first_ && partial_.empty() && errors_.empty() &&
        moreErrors_ == 0) {
      const std::size_t taken = QuickLines(bytes.data(), feedsEnd, end);
      bytes_ += taken;
      bytes.remove_prefix(taken);
      if (bytes.empty()) break;
    }
    const void* found = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t content =
        found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data())
                         : bytes.size();
    const std::size_t taken = content + (found != nullptr ? 1 : 0);
    // The byte where each limit is passed, if it is in this piece; the script's comes first
    // on the same byte.
    const std::size_t allowed = kMaxScriptBytes - bytes_;
    const std::size_t lineAllowed = kMaxLineBytes - partial_.size();
    if (taken > allowed && (content <= lineAllowed || allowed <= lineAllowed)) {
      limit_ = LimitCheck::ScriptTooLong();
      return false;
    }
    if (content > lineAllowed) {
      limit_ = LimitCheck::LineTooLong();
      return false;
    }
    bytes_ += taken;
    const std::string_view piece = bytes.substr(0, content);
    bytes.remove_prefix(taken);
    if (found == nullptr) {
      partial_.append(piece);
      break;
    }
    ++line_;
    if (partial_.empty()) {
      Line(piece);
    } else {
      partial_.append(piece);
      Line(partial_);
      partial_.clear();
    }
  }
  return true;
}

void ScriptParser::Line(std::string_view line) {
  if (first_) {
    first_ = false;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // left by some editors
    if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      line.remove_prefix(kByteOrderMark.size());
    }
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == '#') return;
  const bool good = errors_.empty() && moreErrors_ == 0;
  const std::string problem = ParseCommand(line, trimmed, static_cast<std::uint32_t>(line_),
                                           parsed_.steps, good, commands_, keys_, pooled_);
  if (problem.empty()) return;
  if (errors_.size() < kMaxErrors) {
    errors_.push_back(parsed_.fileName + ":" + std::to_string(line_) + ": " + problem);
  } else {
    ++moreErrors_;
  }
}

// Ends the parse and returns the messages, none meaning that `script` was replaced. On any error
// the caller's script is left alone. The parser's contents are moved out, so it is not for use
// afterwards.
std::vector<std::string> ScriptParser::Finish(Script& script) {
  if (!limit_.empty()) {
    // Errors found before the limit are dropped in favour of this one. line_ counts finished
    // lines, so the line being read is one further.
    return {parsed_.fileName + ":" + std::to_string(line_ + 1) + ": " + limit_};
  }
  if (!partial_.empty()) {
    ++line_;
    const std::string last = std::move(partial_);
    partial_.clear();
    Line(last);
  }
  if (moreErrors_ > 0) {
    errors_.push_back(parsed_.fileName + ": and " + std::to_string(moreErrors_) +
                      (moreErrors_ == 1 ? " more bad line" : " more bad lines"));
  }
  if (errors_.empty()) script = std::move(parsed_);
  return std::move(errors_);
}

std::vector<std::string> ParseScript(std::string_view text, std::string_view fileName,
                                     Script& script) {
  return ParseScript(text, fileName, script, ScriptCommands());
}

std::vector<std::string> ParseScript(std::string_view text, std::string_view fileName,
                                     Script& script, std::span<const ScriptCommand> commands) {
  ScriptParser parser(fileName, commands);
  parser.Take(text);
  return parser.Finish(script);
}

std::vector<std::string> ReadScript(const std::string& path, std::istream& in, Script& script) {
  const std::string name = ScriptDisplayName(path);
  std::ifstream file;
  if (path != "-") {
    if (std::string problem = OpenProblem(path, name, file); !problem.empty()) return {problem};
  }
  std::istream& from = path == "-" ? in : file;
  ScriptParser parser(name);
  std::vector<char> block(kReadBlock);
  for (;;) {
    from.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::string_view got(block.data(), static_cast<std::size_t>(from.gcount()));
    // Reading stops at a passed limit, without going through the rest of the input.
    if (!parser.Take(got)) return parser.Finish(script);
    if (!from) break;
  }
  // Asked before Finish, so that a script cut short by a read error is not accepted as a complete
  // one.
  if (from.bad()) return {name + ": cannot be read"};
  return parser.Finish(script);
}

// Gives the raw text under the same limits, with no parsing. On failure `text` keeps what it had
// and `error` says why.
bool ReadScriptText(const std::string& path, std::istream& in, std::string& text,
                    std::string& error) {
  const std::string name = ScriptDisplayName(path);
  if (path == "-") return ReadBounded(in, name, text, error);
  std::ifstream file;
  // Also clears `error` when the file opens.
  if (error = OpenProblem(path, name, file); !error.empty()) return false;
  return ReadBounded(file, name, text, error);
}

std::string ScriptDisplayName(const std::string& path) {
  return path == "-" ? "<stdin>" : ShownPath(path);
}

}  // namespace tesseral::hosts

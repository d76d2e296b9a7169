// The headless host's script commands as one table: a row a command, read by the script's
// parser, the headless host that runs the steps, `--help` and the window's session
// recorder. It lies here, beneath both the headless and the window hosts, because the
// window may not include the headless host and the recorder writes the same words the
// parser reads.
//
// A row holds the command's word, its arguments (name, type and range: the usage that
// messages quote is the word and the names), its lines in `--help`, how its values are packed
// into one 8-byte step and unpacked again, and which input the window's recorder writes as
// this command. Several rows of one word are its forms, told apart by their number of
// arguments (`expect X Y C`, `expect X1 Y1 X2 Y2 C`); the rows of one step kind pack the same
// layout (`down` and `up`, a button step that says which), so any of them unpacks it.
//
// A new command is one row here and, unless it packs as a kind that exists, a kind in
// CompactStep and its execution in HeadlessHost::Execute (and its value in step::).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tesseral::hosts {

// A step as the script keeps it. What does not fit (a `type` text as character codes, a
// shot's name, a goto's target and line when not written as "goto X Y") is in the pool, at
// `a` with length `b`; lines that repeat the one before share it.
// Its line is told by how many lines it lies after the step before (1..15; 0 when further,
// the line then kept beside), so that a step takes 8 bytes.
struct CompactStep {
  enum Kind : std::uint8_t {
    kWait,
    kMove,
    kGoto,
    kButton,
    kClick,
    kKey,
    kType,
    kShift,
    kShot,
    kExpect,
    kQuit
  };
  std::uint32_t a;
  std::uint16_t b;
  std::uint8_t c;
  std::uint8_t kindAndStride;  // the kind, and the lines after the step before times 16

  Kind kind() const { return static_cast<Kind>(kindAndStride & 0x0F); }
  int Stride() const { return kindAndStride >> 4; }
};
static_assert(sizeof(CompactStep) == 8);

// Where a step's pooled bytes are read (the parsed script's StepList).
class StepPool {
 public:
  // The pool bytes of a step that has them.
  virtual std::string_view Pooled(const CompactStep& s) const = 0;

 protected:
  ~StepPool() = default;
};

enum class ScriptArgument : std::uint8_t {
  kNumber,    // a decimal whole number in lo..hi
  kButton,    // `left` (0) or `right` (1)
  kModifier,  // `LShift`, `RShift`, `Ctrl` or `Alt`: its bit of the shift-state byte
  kKey,       // a character or a key name, with `Shift-`, `Ctrl-`, `Alt-`: character | scan << 8
  kText,      // the rest of the line after the one blank after the word (an only argument), pooled
  kShotName,  // a file name inside the output folder, in the pool (`.png` added)
};

struct ScriptArgumentSpec {
  std::string_view name;  // as usage and messages name it
  ScriptArgument type = ScriptArgument::kNumber;
  int lo = 0;
  int hi = 0;
};

inline constexpr std::size_t kMaxCommandArguments = 5;

// A command's values: its arguments in order (an argument left out is 0: `left` for a
// button), then what the row itself says (that a button goes down); for text, the bytes.
struct CommandValues {
  std::array<int, kMaxCommandArguments + 1> arg{};
  std::string_view text;  // a text's codes or a shot's file name; written: a key's name, UTF-8
  std::string_view line;  // the line as written, without surrounding blanks
};

// The input that the window's recorder writes as a command.
enum class ScriptRecording : std::uint8_t {
  kNothing,
  kFramesPassed,     // N frames without input
  kMotion,           // DX DY
  kButtonDown,       // B
  kButtonUp,         // B
  kKey,              // a key press the script names (text: its name)
  kCharacter,        // a character no key name gives (text: the character in UTF-8)
  kModifierHeld,     // M
  kModifierReleased  // M
};

struct ScriptCommand {
  std::string_view word;
  std::array<ScriptArgumentSpec, kMaxCommandArguments> arguments{};  // those named
  std::size_t optional = 0;  // of the last arguments, how many may be left out
  // Its lines in `--help` after the usage (lines split by '\n'); "" when the row before's
  // lines say it too, its usage then written beside that row's ("down B, up B").
  std::string_view help;
  CompactStep::Kind kind = CompactStep::kQuit;
  ScriptRecording recorded = ScriptRecording::kNothing;
  // The step of the values (its kind set by the parser); bytes for the pool go to `pooled`,
  // where text arguments have put theirs already.
  CompactStep (*pack)(const CommandValues& values, std::string& pooled) = nullptr;
  // The values again from a step packed by this row or one of its kind.
  CommandValues (*unpack)(const CompactStep& step, const StepPool& pool) = nullptr;

  constexpr std::size_t ArgumentCount() const {
    std::size_t n = 0;
    while (n < arguments.size() && !arguments[n].name.empty()) ++n;
    return n;
  }
  // "click B": what messages quote.
  std::string Usage() const;
};

// The commands the script knows, in the order `--help` lists them.
std::span<const ScriptCommand> ScriptCommands();

// The first row of `word` in `commands`, or null.
const ScriptCommand* FindScriptCommand(std::span<const ScriptCommand> commands,
                                       std::string_view word);
// The first row that writes `input` for the recorder, or null.
const ScriptCommand* RecordedAs(std::span<const ScriptCommand> commands, ScriptRecording input);

// A step's values, unpacked by the built-in row of its kind.
CommandValues UnpackStep(const CompactStep& step, const StepPool& pool);

// The command's line with these values ("move 3 -1", "down left", "hold RShift"): numbers in
// decimal, buttons and modifiers by name, a key or text as `values.text`.
std::string ScriptLine(const ScriptCommand& command, const CommandValues& values);

// The commands' part of `--help`: a usage column, then each row's lines.
std::string ScriptCommandsHelp(std::span<const ScriptCommand> commands);

// The names of buttons and modifiers, as the parser reads them and the recorder writes them
// (in the order of their bits, which the recorder writes them in).
struct ScriptName {
  std::string_view name;
  std::uint8_t value;
};
extern const std::array<ScriptName, 2> kScriptButtonNames;
extern const std::array<ScriptName, 4> kScriptModifierNames;

}  // namespace tesseral::hosts

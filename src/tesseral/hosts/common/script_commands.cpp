/*
 * Turns script commands into compact steps and back through one constant table, and answers word
 * lookups, written script lines and help text from such tables. On the way in, a row's `pack` fits
 * the values into the step's fields, or puts bytes in a string meant for the pool when they do not
 * fit. On the way out, UnpackStep chooses the function by the step's kind alone, so rows that
 * share a kind must share a layout. The lookups and the help writer work on whichever table the
 * caller passes, while UnpackStep uses the built-in one.
 */
#include "tesseral/hosts/common/script_commands.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {

namespace {

using Kind = CompactStep::Kind;
using Arg = ScriptArgument;
using Recording = ScriptRecording;

// The cursor's picture stops with its corner at 638, 478; so does a goto.
constexpr int kMaxGotoX = 638;
constexpr int kMaxGotoY = 478;
constexpr int kMaxX = 639;
constexpr int kMaxY = 479;

// The last byte stays 0 here, which reads as kWait with stride 0, so a packed step means nothing
// until its kind has been set.
constexpr CompactStep Packed(std::uint32_t a = 0, std::uint16_t b = 0, std::uint8_t c = 0) {
  return CompactStep{a, b, c, 0};
}

// Low byte first: the bytes 0x7E, 0x02 give 126 + 2 * 256 = 638. The casts keep a byte above 127
// from turning negative where char is signed. Both `at` and `at + 1` must lie inside `bytes`.
int PoolNumber(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// For `type` and `shot` the text is already in the pool string when this runs, so the row has
// nothing to add; `quit` has no values at all.
CompactStep PackNothing(const CommandValues&, std::string&) {
  return Packed();
}
CommandValues UnpackNothing(const CompactStep&, const StepPool&) {
  return {};
}
// The pool's bytes as the text; `a` and `b` are where they lie.
CommandValues UnpackPooled(const CompactStep& s, const StepPool& pool) {
  CommandValues v;
  // A view, not a copy: it must not outlive the bytes that Pooled points to.
  v.text = pool.Pooled(s);
  return v;
}
// A button (1 right) or a modifier's bit in `c`, and whether it goes down or is held in `b`:
// down and up, hold and release.
CompactStep PackSwitch(int which, bool on) {
  return Packed(0, on ? 1 : 0, static_cast<std::uint8_t>(which));
}
CommandValues UnpackSwitch(const CompactStep& s, const StepPool&) {
  CommandValues v;
  // The second value is no argument of the command, so ScriptLine, which stops at ArgumentCount,
  // does not write it; it tells `down` from `up` and `hold` from `release`, whose steps are of one
  // kind.
  v.arg = {s.c, s.b != 0};
  return v;
}
// The rectangle's corners, left | top << 10 | right << 19 in `a`, bottom | colour << 9 in `b`.
CompactStep PackRectangle(int x1, int y1, int x2, int y2, int colour) {
  // The corners may be given in any order; sorting them here means that the unpacked left and top
  // are never beyond right and bottom.
  const auto left = static_cast<std::uint32_t>(std::min(x1, x2));
  const auto top = static_cast<std::uint32_t>(std::min(y1, y2));
  const auto right = static_cast<std::uint32_t>(std::max(x1, x2));
  const auto bottom = static_cast<std::uint32_t>(std::max(y1, y2));
  // The table's ranges make the fields fit: 10 + 9 + 10 bits in `a`, 9 + 4 in `b`. `expect 3 2 10
  // 5 7` gives a = 3 + 2048 + 5242880 = 5244931 and b = 5 + 3584 = 3589. A wider range in a row
  // would spill into the next field.
  return Packed(left | top << 10 | right << 19,
                static_cast<std::uint16_t>(bottom | static_cast<std::uint32_t>(colour) << 9));
}
CommandValues UnpackRectangle(const CompactStep& s, const StepPool&) {
  CommandValues v;
  // The values come back in the order of the five-argument form, whichever form was packed:
  // `expect 3 2 7` returns as 3, 2, 3, 2, 7.
  v.arg = {static_cast<int>(s.a & 0x3FF), static_cast<int>(s.a >> 10 & 0x1FF),
           static_cast<int>(s.a >> 19 & 0x3FF), s.b & 0x1FF, s.b >> 9};
  return v;
}

// One row a command, in the order `--help` lists them. Each packs its values into `a`, `b`
// and `c` of a step as its lambdas say.
constexpr std::array<ScriptCommand, 14> kCommands = {{
    {"wait",
     {{{"N", Arg::kNumber, 1, INT_MAX}}},
     0,
     "N display frames pass (a poll takes two)",
     Kind::kWait,
     Recording::kFramesPassed,
     [](const CommandValues& v, std::string&) {
       return Packed(static_cast<std::uint32_t>(v.arg[0]));
     },
     [](const CompactStep& s, const StepPool&) {
       CommandValues v;
       v.arg[0] = static_cast<int>(s.a);
       return v;
     }},
    {"move",
     {{{"DX", Arg::kNumber, SHRT_MIN, SHRT_MAX}, {"DY", Arg::kNumber, SHRT_MIN, SHRT_MAX}}},
     0,
     "the mouse moves by DX, DY pixels; the cursor follows as far as\n"
     "one read of the driver carries (64 pixels left and up, 575 right\n"
     "and 415 down from where the toolkit parks the pointer), beyond\n"
     "which the driver's clamp cuts the motion, as with a real mouse",
     Kind::kMove,
     Recording::kMotion,
     // DX in the low 16 bits of `a`, DY in the high, as 16-bit values.
     [](const CommandValues& v, std::string&) {
       // Each value is cut to 16 bits before it is widened; otherwise the sign bits of a negative
       // DX would overwrite DY. `move 3 -1` packs as 0xFFFF0003.
       return Packed(static_cast<std::uint16_t>(v.arg[0]) |
                     static_cast<std::uint32_t>(static_cast<std::uint16_t>(v.arg[1])) << 16);
     },
     [](const CompactStep& s, const StepPool&) {
       CommandValues v;
       // The casts to a signed 16-bit type bring the sign back: 0xFFFF becomes -1.
       v.arg = {static_cast<std::int16_t>(s.a & 0xFFFF), static_cast<std::int16_t>(s.a >> 16)};
       return v;
     }},
    {"goto",
     {{{"X", Arg::kNumber, 0, kMaxGotoX}, {"Y", Arg::kNumber, 0, kMaxGotoY}}},
     0,
     "the mouse moves until the cursor's hot spot is at (X, Y),\n"
     "X 0..638 and Y 0..478, as far as the cursor goes",
     Kind::kGoto,
     Recording::kNothing,
     // X | Y << 10 in `a`; the line as written is kept for the message when the goto
     // cannot arrive, so one not written as usual has its target (two 16-bit numbers) and
     // its line in the pool, and c 1.
     [](const CommandValues& v, std::string& pooled) {
       const int x = v.arg[0];
       const int y = v.arg[1];
       // Room for the longest numbers: 5 characters of "goto ", 11 for an int with its sign, a
       // blank and 11 more make 28, so neither to_chars can run out of space.
       char usual[32] = "goto ";
       char* at = std::to_chars(usual + 5, usual + 16, x).ptr;
       *at++ = ' ';
       at = std::to_chars(at, at + 11, y).ptr;
       // Compared as text, not by value: `goto 007 5` has the target of `goto 7 5` but must keep
       // its own wording, so it goes to the pool.
       if (v.line == std::string_view(usual, static_cast<std::size_t>(at - usual))) {
         // X is at most 638 and fits in 10 bits; `goto 100 50` gives 100 + 50 * 1024 = 51300.
         return Packed(static_cast<std::uint32_t>(x | y << 10));
       }
       // Four bytes of target come first, at a fixed place, so that the line after them can have
       // any length; the unpacking below relies on this order.
       pooled = {static_cast<char>(x & 0xFF), static_cast<char>(x >> 8),
                 static_cast<char>(y & 0xFF), static_cast<char>(y >> 8)};
       pooled.append(v.line);
       return Packed(0, 0, 1);
     },
     [](const CompactStep& s, const StepPool& pool) {
       CommandValues v;
       // In the short form `line` stays empty, since the usual wording follows from X and Y.
       if (s.c == 0) {
         v.arg = {static_cast<int>(s.a & 0x3FF), static_cast<int>(s.a >> 10)};
       } else {
         const std::string_view pooled = pool.Pooled(s);
         v.arg = {PoolNumber(pooled, 0), PoolNumber(pooled, 2)};
         v.line = pooled.substr(4);
       }
       return v;
     }},
    {"down",
     {{{"B", Arg::kButton}}},
     0,
     "mouse button B (left or right) goes down or up",
     Kind::kButton,
     Recording::kButtonDown,
     [](const CommandValues& v, std::string&) { return PackSwitch(v.arg[0], true); },
     UnpackSwitch},
    {"up",
     {{{"B", Arg::kButton}}},
     0,
     "",
     Kind::kButton,
     Recording::kButtonUp,
     [](const CommandValues& v, std::string&) { return PackSwitch(v.arg[0], false); },
     UnpackSwitch},
    {"click",
     {{{"B", Arg::kButton}}},
     1,
     "down B, wait 2, up B, wait 2 (B is left unless given)",
     Kind::kClick,
     Recording::kNothing,
     [](const CommandValues& v, std::string&) {
       // An argument left out is 0, which is the left button, so plain `click` needs no case of
       // its own.
       return Packed(0, 0, static_cast<std::uint8_t>(v.arg[0]));
     },
     [](const CompactStep& s, const StepPool&) {
       CommandValues v;
       v.arg[0] = s.c;
       return v;
     }},
    {"key",
     {{{"K", Arg::kKey}}},
     0,
     "one key: a character (a, A, =, \xC3\xA9) or a name (Enter Escape Space Tab\n"
     "Backspace Up Down Left Right Home End PgUp PgDn Insert Delete\n"
     "F1..F12), with Shift-, Ctrl-, Alt- before it (Alt-X, Ctrl-A)",
     Kind::kKey,
     Recording::kKey,
     // The scan code in `b`, the character in `c`.
     [](const CommandValues& v, std::string&) {
       // A value of 0x1E61 is split into scan code 0x1E and character 0x61.
       return Packed(0, static_cast<std::uint16_t>(v.arg[0] >> 8),
                     static_cast<std::uint8_t>(v.arg[0] & 0xFF));
     },
     [](const CompactStep& s, const StepPool&) {
       CommandValues v;
       v.arg[0] = s.c | s.b << 8;
       return v;
     }},
    {"type",
     {{{"TEXT", Arg::kText}}},
     0,
     "every character after the blank, as keys; a text longer than\n"
     "the keyboard buffer has room for goes in as the program reads\n"
     "it, and the next line waits until it has read it all\n"
     "(key and type take UTF-8, each character one of the font's\n"
     "code page, 437; another is refused with its line)",
     Kind::kType,
     Recording::kCharacter,
     PackNothing,
     UnpackPooled},
    {"hold",
     {{{"M", Arg::kModifier}}},
     0,
     "modifier LShift, RShift, Ctrl or Alt held or released",
     Kind::kShift,
     Recording::kModifierHeld,
     [](const CommandValues& v, std::string&) { return PackSwitch(v.arg[0], true); },
     UnpackSwitch},
    {"release",
     {{{"M", Arg::kModifier}}},
     0,
     "",
     Kind::kShift,
     Recording::kModifierReleased,
     [](const CommandValues& v, std::string&) { return PackSwitch(v.arg[0], false); },
     UnpackSwitch},
    {"shot",
     {{{"NAME", Arg::kShotName}}},
     0,
     "the screen as a PNG, NAME inside the --out folder (.png added\n"
     "to a name without an extension; each part of it at most 200\n"
     "bytes; no symbolic link followed inside the folder)",
     Kind::kShot,
     Recording::kNothing,
     PackNothing,
     UnpackPooled},
    {"expect",
     {{{"X", Arg::kNumber, 0, kMaxX}, {"Y", Arg::kNumber, 0, kMaxY}, {"C", Arg::kNumber, 0, 15}}},
     0,
     "pixel (X, Y) has colour C (0..15), else the run fails",
     Kind::kExpect,
     Recording::kNothing,
     // A pixel is a rectangle of one.
     [](const CommandValues& v, std::string&) {
       return PackRectangle(v.arg[0], v.arg[1], v.arg[0], v.arg[1], v.arg[2]);
     },
     UnpackRectangle},
    {"expect",
     {{{"X1", Arg::kNumber, 0, kMaxX},
       {"Y1", Arg::kNumber, 0, kMaxY},
       {"X2", Arg::kNumber, 0, kMaxX},
       {"Y2", Arg::kNumber, 0, kMaxY},
       {"C", Arg::kNumber, 0, 15}}},
     0,
     "every pixel of the rectangle has colour C",
     Kind::kExpect,
     Recording::kNothing,
     [](const CommandValues& v, std::string&) {
       return PackRectangle(v.arg[0], v.arg[1], v.arg[2], v.arg[3], v.arg[4]);
     },
     UnpackRectangle},
    {"quit",
     {},
     0,
     "the program ends now, as when its window is closed",
     Kind::kQuit,
     Recording::kNothing,
     PackNothing,
     UnpackNothing},
}};

// Each kind's unpacking, from the first row of the kind.
constexpr auto kUnpackByKind = [] {
  // A step's kind is 4 bits, so 16 entries cover every index it can give. Kinds without a row stay
  // null and must not reach UnpackStep, which calls the entry without a check.
  std::array<CommandValues (*)(const CompactStep&, const StepPool&), 16> unpack{};
  for (const ScriptCommand& c : kCommands) {
    if (unpack[c.kind] == nullptr) unpack[c.kind] = c.unpack;
  }
  return unpack;
}();

}  // namespace

// The header's extern declarations give these const arrays external linkage; without them they
// would be local to this source file.
const std::array<ScriptName, 2> kScriptButtonNames = {{{"left", 0}, {"right", 1}}};
const std::array<ScriptName, 4> kScriptModifierNames = {{{"RShift", platform::shift::kRightShift},
                                                         {"LShift", platform::shift::kLeftShift},
                                                         {"Ctrl", platform::shift::kCtrl},
                                                         {"Alt", platform::shift::kAlt}}};

std::string ScriptCommand::Usage() const {
  // Optional arguments are not marked here, unlike in the help: `click B`, not `click [B]`.
  std::string usage(word);
  for (std::size_t i = 0; i < ArgumentCount(); ++i) usage.append(" ").append(arguments[i].name);
  return usage;
}

std::span<const ScriptCommand> ScriptCommands() {
  return kCommands;
}

// With several forms of a word this finds the first, so a caller that needs another form has to go
// on from there by argument count. The pointer is into the caller's table and lives as long as
// that does.
const ScriptCommand* FindScriptCommand(std::span<const ScriptCommand> commands,
                                       std::string_view word) {
  for (const ScriptCommand& c : commands) {
    if (c.word == word) return &c;
  }
  return nullptr;
}

const ScriptCommand* RecordedAs(std::span<const ScriptCommand> commands, ScriptRecording input) {
  for (const ScriptCommand& c : commands) {
    // kNothing is matched like any other value: in the built-in table it finds `goto`, not null.
    if (c.recorded == input) return &c;
  }
  return nullptr;
}

CommandValues UnpackStep(const CompactStep& step, const StepPool& pool) {
  return kUnpackByKind[step.kind()](step, pool);
}

std::string ScriptLine(const ScriptCommand& command, const CommandValues& values) {
  std::string line(command.word);
  for (std::size_t i = 0; i < command.ArgumentCount(); ++i) {
    line += ' ';
    const int value = values.arg[i];
    switch (command.arguments[i].type) {
      case Arg::kNumber:
        line += std::to_string(value);
        break;
      case Arg::kButton:
      case Arg::kModifier: {
        // The two arrays differ in type by their length, so both become spans to share one loop.
        const auto& names = command.arguments[i].type == Arg::kButton
                                ? std::span<const ScriptName>(kScriptButtonNames)
                                : std::span<const ScriptName>(kScriptModifierNames);
        for (const ScriptName& n : names) {
          // The value must equal one name's value exactly; several modifier bits together match
          // none and leave only the blank.
          if (n.value == value) line += n.name;
        }
        break;
      }
      case Arg::kKey:
      case Arg::kText:
      case Arg::kShotName:
        line += values.text;
        break;
    }
  }
  return line;
}

std::string ScriptCommandsHelp(std::span<const ScriptCommand> commands) {
  constexpr std::size_t kUsageColumn = 20;  // then a blank, then the lines
  std::string help;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const ScriptCommand& row = commands[i];
    // A row without help has already been written beside the row above it.
    if (row.help.empty()) continue;
    std::string usage(row.word);
    // Every row of the same lines, and the optional arguments in brackets.
    for (std::size_t j = i; j < commands.size() && (j == i || commands[j].help.empty()); ++j) {
      const ScriptCommand& c = commands[j];
      if (j > i) usage.append(", ").append(c.word);
      const std::size_t n = c.ArgumentCount();
      for (std::size_t k = 0; k < n; ++k) {
        // The optional arguments are the last ones: for `click`, n = 1 and optional = 1, so k = 0
        // is bracketed. `optional` must not exceed n, or the unsigned subtraction wraps.
        const bool optional = k >= n - c.optional;
        usage.append(optional ? " [" : " ").append(c.arguments[k].name).append(optional ? "]" : "");
      }
    }
    // The max lets resize pad but never cut; `expect X1 Y1 X2 Y2 C` fills the 20 columns exactly.
    usage.resize(std::max(usage.size(), kUsageColumn), ' ');
    help.append("  ").append(usage).append(" ");
    for (const char ch : row.help) {
      help += ch;
      // Two blanks before the usage and one after it make the 3, so further lines start under the
      // first.
      if (ch == '\n') help.append(kUsageColumn + 3, ' ');
    }
    help += '\n';
  }
  return help;
}

}  // namespace tesseral::hosts

// The input script of the headless host: parsing and checking.
//
// One command a line, words separated by blanks (spaces or tabs); a line whose first
// non-blank character is '#' is a comment, blank lines are skipped, and a carriage return
// at the end of a line (and a UTF-8 byte order mark at the start) is ignored. The whole
// script is checked before anything runs, so a parsed Script holds only commands that can
// be carried out. Text is bytes: `type` types each byte as one key.
//
//   wait N                  N display frames pass (N >= 1)
//   move DX DY              the mouse moves by DX, DY pixels (-32768..32767)
//   goto X Y                the mouse moves until the hot spot stands at X 0..638, Y 0..478,
//                           the range of the cursor
//   down B, up B            mouse button `left` or `right` goes down or up
//   click [B]               down B, wait 2, up B, wait 2; B defaults to `left`
//   key K                   one key: a printable character or a name (bios_keys.h),
//                           optionally after `Shift-`, `Ctrl-`, `Alt-`
//   type TEXT               every character after the one blank that follows `type`
//   hold M, release M       `LShift`, `RShift`, `Ctrl` or `Alt` in the shift-state byte
//   shot NAME               a PNG of the screen; NAME is relative, without `..`
//   expect X Y C            pixel (X, Y) has colour C (0..15)
//   expect X1 Y1 X2 Y2 C    every pixel of the rectangle (corners in any order) has colour C
//   quit                    the program ends now, as when its window is closed
//
// Command words are lower case; button, modifier and key names (other than single
// characters) are matched ignoring case.
//
// A script is at most kMaxScriptBytes long and each line at most kMaxLineBytes; past either
// the script is refused as a whole, naming the line where the limit was passed. Messages
// quote at most kMaxShownBytes of a word, with control bytes, bytes 127..255 and the
// backslash written as \xNN.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tesseral/platform/keyboard.h"
#include "tesseral/platform/mouse_driver.h"

namespace tesseral::hosts {

inline constexpr std::size_t kMaxScriptBytes = 64 * 1024 * 1024;  // 64 MiB
inline constexpr std::size_t kMaxLineBytes = 4096;                // without the line feed
inline constexpr std::size_t kMaxShownBytes = 40;

// One step of the script. `click` is parsed into four steps of the same line.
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

using Step = std::variant<step::Wait, step::Move, step::Goto, step::Button, step::Keys, step::Shift,
                          step::Shot, step::Expect, step::Quit>;

struct ScriptStep {
  int line;          // 1-based line of the script file
  std::string text;  // the command as written, without surrounding blanks
  Step step;
};

struct Script {
  std::string fileName;  // as messages name it
  std::vector<ScriptStep> steps;
};

// Parses and checks the whole text. On success fills `script` and returns no errors;
// otherwise returns one message per bad line, "FILE:LINE: what is wrong".
std::vector<std::string> ParseScript(std::string_view text, std::string_view fileName,
                                     Script& script);

// Reads a script file, or standard input (`in`) for "-". Returns false with a message
// naming the file when it cannot be read, and naming the file and line as soon as the text
// passes a limit, so that an endless stream (/dev/zero, a pipe) is refused without reading
// more than the limit.
bool ReadScriptText(const std::string& path, std::istream& in, std::string& text,
                    std::string& error);
// The name messages use for a script path ("<stdin>" for "-").
std::string ScriptDisplayName(const std::string& path);

}  // namespace tesseral::hosts

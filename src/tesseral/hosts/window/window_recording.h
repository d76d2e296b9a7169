// A session's input written as a script of the headless host, so that replaying the script
// shows the same screens frame by frame.
//
// Every line says what reached the machine at one retrace; the frames between two retraces
// that brought input become a `wait`. Retrace 1 is the program's first: commands before the
// first `wait` act there, as the script host runs them.
//
// The lines are the rows of the table of script commands (common/script_commands.h) that
// say which input they write, spelled as the parser reads them: the recorder lies beside the
// window host, which may not include the headless host, so both read that table beneath them.
//
// Limits: the shift-state byte is recorded for Shift, Ctrl and Alt only (the script has no
// lock keys), and a key that no script name produces (an extended code without a key name)
// is written as a comment and not replayed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "tesseral/hosts/common/script_commands.h"
#include "tesseral/platform/input_queue.h"
#include "tesseral/platform/keyboard.h"
#include "tesseral/platform/mouse_driver.h"

namespace tesseral::hosts {

// The script's words for a key press, such as "a", "Enter", "Alt-X" or "Ctrl-A", or a
// `type` line's text for a character that no key name gives. Only the character counts when
// it is not 0 (the program reads nothing else of it); otherwise the scan code must match.
// Empty when the script cannot say it.
std::optional<std::string> ScriptKeyCommand(platform::KeyStroke key);
// The same in the words of `commands`.
std::optional<std::string> ScriptKeyCommand(platform::KeyStroke key,
                                            std::span<const ScriptCommand> commands);

// Listens to the machine's input queue: what it delivers is what the script says.
class SessionRecorder : public platform::InputListener {
 public:
  // Hands the script to `write` a piece at a time, each ending with a complete line. The
  // first lines say how `program` replays the session. Each input is written as the first
  // row of `commands` recorded from it; `commands` must have one for every input (the
  // built-in table has) and outlive the recorder.
  explicit SessionRecorder(std::function<void(std::string_view)> write,
                           std::string_view program = "tesseral-demo",
                           std::span<const ScriptCommand> commands = ScriptCommands());
  // Writes to `out`, which must outlive the recorder; each line is flushed as it is written.
  // (Inline, so that a recorder into memory links no stream.)
  explicit SessionRecorder(std::ostream& out, std::string_view program = "tesseral-demo",
                           std::span<const ScriptCommand> commands = ScriptCommands())
      : SessionRecorder(
            [&out](std::string_view text) {
              out << text;
              out.flush();
            },
            program, commands) {}

  void Motion(std::uint64_t frame, int dx, int dy) override;
  void Button(std::uint64_t frame, platform::MouseButton button, bool down) override;
  // A key the full buffer dropped is written all the same: the replay drops it too.
  void Key(std::uint64_t frame, platform::KeyStroke key, bool stored) override;
  // The shift-state byte changed from `before` to `after`.
  void ShiftState(std::uint64_t frame, std::uint8_t before, std::uint8_t after) override;
  // The session ends at retrace `frame`: the replay closes there as the window did.
  void End(std::uint64_t frame);

 private:
  void Line(std::uint64_t frame, const std::string& text);
  // The line of the row recorded from `input` with these values.
  std::string Command(ScriptRecording input, CommandValues values) const;

  std::function<void(std::string_view)> write_;
  std::span<const ScriptCommand> commands_;
  std::uint64_t frame_ = 1;  // the retrace the next command acts at
};

}  // namespace tesseral::hosts

/*
 * Turns input events, as they are delivered at a retrace, into the lines of a replayable script.
 * The listener methods build their command text from a row of the command table and hand it to
 * Line, which puts a wait before it when frames have passed since the last one written. That
 * position, frame_, is the state they share, so events must come in frame order. Key strokes are
 * named by search: candidate names go through the BIOS name lookup until one gives back the
 * stroke.
 */
#include "tesseral/hosts/window/window_recording.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include "tesseral/hosts/common/bios_keys.h"
#include "tesseral/hosts/common/code_page.h"
#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {

namespace {

struct Modifier {
  std::string_view prefix;
  KeyModifiers mods;
};

constexpr std::array<Modifier, 4> kModifiers = {{
    {"", {}},
    {"Shift-", {true, false, false}},
    {"Ctrl-", {false, true, false}},
    {"Alt-", {false, false, true}},
}};

// A nonzero character decides alone and the scan code is ignored. For a zero character the name's
// own character must be zero too, or a typing key with the same scan code would match.
bool Produces(std::string_view name, KeyModifiers mods, platform::KeyStroke key) {
  const auto stroke = BiosKeyByName(name, mods);
  if (!stroke) return false;
  if (key.character != 0) return stroke->character == key.character;
  return stroke->character == 0 && stroke->scan == key.scan;
}

// True when the character is on its key's plain side, so that Ctrl- or Alt- before it names
// that key alone ("Alt-1", not "Alt-!").
bool Unshifted(std::uint8_t c) {
  // For '!' this finds the key it shares with '1'; that key's plain character is '1', so the
  // answer is false.
  const auto key = BiosKeyForCharacter(c);
  if (!key) return false;
  const auto plain = BiosKeyByScan(key->scan, {}, 0);
  return plain && plain->character == c;
}

// The first name that produces the key: characters before key names, fewer modifiers first.
std::optional<std::string> KeyName(platform::KeyStroke key) {
  for (const Modifier& modifier : kModifiers) {
    // Space and DEL lie outside this range, so only a key name can stand for them.
    for (int c = 0x21; c < 0x7F; ++c) {
      const auto character = static_cast<std::uint8_t>(c);
      // For Alt-X (0 and 0x2D), 'X' is skipped here as the shifted side; 'x' then matches and is
      // capitalised only after the test.
      if (!modifier.prefix.empty() && !Unshifted(character)) continue;
      std::string name(1, static_cast<char>(c));
      if (Produces(name, modifier.mods, key)) {
        // Letters after a modifier are written in capitals, as keys are labelled.
        if (!modifier.prefix.empty()) name[0] = static_cast<char>(std::toupper(c));
        return std::string(modifier.prefix) + name;
      }
    }
    for (std::string_view name : BiosKeyNames()) {
      if (Produces(name, modifier.mods, key)) {
        return std::string(modifier.prefix) + std::string(name);
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ScriptKeyCommand(platform::KeyStroke key) {
  return ScriptKeyCommand(key, ScriptCommands());
}

std::optional<std::string> ScriptKeyCommand(platform::KeyStroke key,
                                            std::span<const ScriptCommand> commands) {
  if (key.character == 0 && key.scan == 0) return std::nullopt;
  CommandValues values;
  if (const auto name = KeyName(key)) {
    values.text = *name;
    // The row is used without a check, so `commands` must have one for kKey, and one for
    // kCharacter below.
    return ScriptLine(*RecordedAs(commands, ScriptRecording::kKey), values);
  }
  // A character no key name gives (the upper half of the code page): typed as itself, in
  // UTF-8 as scripts are written.
  if (key.character >= 0x80) {
    const std::string text = Utf8FromCodePage(std::string(1, static_cast<char>(key.character)));
    values.text = text;
    return ScriptLine(*RecordedAs(commands, ScriptRecording::kCharacter), values);
  }
  return std::nullopt;
}

SessionRecorder::SessionRecorder(std::function<void(std::string_view)> write,
                                 std::string_view program, std::span<const ScriptCommand> commands)
    : write_(std::move(write)), commands_(commands) {
  write_("# A TESSERAL session recorded in a window; replay it with\n#   " + std::string(program) +
         " --script FILE\n");
}

std::string SessionRecorder::Command(ScriptRecording input, CommandValues values) const {
  return ScriptLine(*RecordedAs(commands_, input), values);
}

void SessionRecorder::Line(std::uint64_t frame, const std::string& text) {
  std::string lines;
  // With frame_ at 1, an input at frame 4 writes a wait of 3; a second input at frame 4 writes
  // none.
  if (frame > frame_) {
    lines = Command(ScriptRecording::kFramesPassed, {{static_cast<int>(frame - frame_)}, {}, {}}) +
            '\n';
    frame_ = frame;
  }
  write_(lines + text + '\n');
}

void SessionRecorder::Motion(std::uint64_t frame, int dx, int dy) {
  // Returning before Line leaves frame_ alone, so the frames passed are counted in the next line's
  // wait.
  if (dx == 0 && dy == 0) return;
  Line(frame, Command(ScriptRecording::kMotion, {{dx, dy}, {}, {}}));
}

void SessionRecorder::Button(std::uint64_t frame, platform::MouseButton button, bool down) {
  // The value is 1 for the right button and 0 for the left.
  Line(frame, Command(down ? ScriptRecording::kButtonDown : ScriptRecording::kButtonUp,
                      {{button == platform::MouseButton::kRight}, {}, {}}));
}

void SessionRecorder::Key(std::uint64_t frame, platform::KeyStroke key, bool /*stored*/) {
  if (auto command = ScriptKeyCommand(key, commands_)) {
    Line(frame, *command);
  } else {
    Line(frame, "# key " + std::to_string(key.character) + "/" + std::to_string(key.scan) +
                    " has no script name and is not replayed");
  }
}

void SessionRecorder::ShiftState(std::uint64_t frame, std::uint8_t before, std::uint8_t after) {
  // Several modifiers changing at once give a line each, all at the same frame: only the first can
  // bring a wait.
  for (const ScriptName& held : kScriptModifierNames) {
    const bool was = (before & held.value) != 0;
    const bool is = (after & held.value) != 0;
    if (was != is) {
      Line(frame, Command(is ? ScriptRecording::kModifierHeld : ScriptRecording::kModifierReleased,
                          {{held.value}, {}, {}}));
    }
  }
}

void SessionRecorder::End(std::uint64_t frame) {
  // Keeps the quiet tail of the session: last input at 10 and end at 25 writes a wait of 15 with
  // no command after it.
  if (frame > frame_) {
    write_(Command(ScriptRecording::kFramesPassed, {{static_cast<int>(frame - frame_)}, {}, {}}) +
           '\n');
  }
  frame_ = frame;
}

}  // namespace tesseral::hosts

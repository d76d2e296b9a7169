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

bool Produces(std::string_view name, KeyModifiers mods, platform::KeyStroke key) {
  const auto stroke = BiosKeyByName(name, mods);
  if (!stroke) return false;
  if (key.character != 0) return stroke->character == key.character;
  return stroke->character == 0 && stroke->scan == key.scan;
}

// True when the character is on its key's plain side, so that Ctrl- or Alt- before it names
// that key alone ("Alt-1", not "Alt-!").
bool Unshifted(std::uint8_t c) {
  const auto key = BiosKeyForCharacter(c);
  if (!key) return false;
  const auto plain = BiosKeyByScan(key->scan, {}, 0);
  return plain && plain->character == c;
}

// The first name that produces the key: characters before key names, fewer modifiers first.
std::optional<std::string> KeyName(platform::KeyStroke key) {
  for (const Modifier& modifier : kModifiers) {
    for (int c = 0x21; c < 0x7F; ++c) {
      const auto character = static_cast<std::uint8_t>(c);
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

std::string ButtonName(platform::MouseButton button) {
  return button == platform::MouseButton::kLeft ? "left" : "right";
}

struct HeldModifier {
  std::uint8_t bit;
  std::string_view name;
};

constexpr std::array<HeldModifier, 4> kHeldModifiers = {{
    {platform::shift::kRightShift, "RShift"},
    {platform::shift::kLeftShift, "LShift"},
    {platform::shift::kCtrl, "Ctrl"},
    {platform::shift::kAlt, "Alt"},
}};

}  // namespace

std::optional<std::string> ScriptKeyCommand(platform::KeyStroke key) {
  if (key.character == 0 && key.scan == 0) return std::nullopt;
  if (auto name = KeyName(key)) return "key " + *name;
  // A character no key name gives (the upper half of the code page): typed as itself, in
  // UTF-8 as scripts are written.
  if (key.character >= 0x80) {
    return "type " + Utf8FromCodePage(std::string(1, static_cast<char>(key.character)));
  }
  return std::nullopt;
}

SessionRecorder::SessionRecorder(std::function<void(std::string_view)> write,
                                 std::string_view program)
    : write_(std::move(write)) {
  write_("# A TESSERAL session recorded in a window; replay it with\n#   " + std::string(program) +
         " --script FILE\n");
}

void SessionRecorder::Line(std::uint64_t frame, const std::string& text) {
  std::string lines;
  if (frame > frame_) {
    lines = "wait " + std::to_string(frame - frame_) + '\n';
    frame_ = frame;
  }
  write_(lines + text + '\n');
}

void SessionRecorder::Motion(std::uint64_t frame, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  Line(frame, "move " + std::to_string(dx) + " " + std::to_string(dy));
}

void SessionRecorder::Button(std::uint64_t frame, platform::MouseButton button, bool down) {
  Line(frame, (down ? "down " : "up ") + ButtonName(button));
}

void SessionRecorder::Key(std::uint64_t frame, platform::KeyStroke key, bool /*stored*/) {
  if (auto command = ScriptKeyCommand(key)) {
    Line(frame, *command);
  } else {
    Line(frame, "# key " + std::to_string(key.character) + "/" + std::to_string(key.scan) +
                    " has no script name and is not replayed");
  }
}

void SessionRecorder::ShiftState(std::uint64_t frame, std::uint8_t before, std::uint8_t after) {
  for (const HeldModifier& held : kHeldModifiers) {
    const bool was = (before & held.bit) != 0;
    const bool is = (after & held.bit) != 0;
    if (was != is) Line(frame, std::string(is ? "hold " : "release ") + std::string(held.name));
  }
}

void SessionRecorder::End(std::uint64_t frame) {
  if (frame > frame_) write_("wait " + std::to_string(frame - frame_) + '\n');
  frame_ = frame;
}

}  // namespace tesseral::hosts

/*
 * Holds back at most one key press until its text, the next press or the end of the batch settles
 * it, so strokes reach the caller's vector in the order of the events.
 */
#include "tesseral/hosts/window/window_keys.h"

#include <cctype>

namespace tesseral::hosts {

namespace {

void Add(std::optional<platform::KeyStroke> stroke, std::vector<platform::KeyStroke>& out) {
  if (stroke) out.push_back(*stroke);
}

}  // namespace

void KeyPairing::KeyDown(const KeyPress& press, std::vector<platform::KeyStroke>& out) {
  // Settles the earlier key before pending_ is overwritten, even when this press has no scan code.
  EndOfEvents(out);
  if (press.scan == 0) return;
  if (press.typing == KeyTyping::kNone) {
    Add(BiosKeyByScan(press.scan, press.mods, 0), out);
    return;
  }
  pending_ = press;
  waiting_ = true;
}

void KeyPairing::Text(const std::vector<std::uint8_t>& codes,
                      std::vector<platform::KeyStroke>& out) {
  std::size_t next = 0;
  if (waiting_ && !codes.empty()) {
    waiting_ = false;
    const KeyPress& key = pending_;
    const std::uint8_t typed = codes[next++];
    const KeyModifiers mods = key.mods;
    if (!mods.ctrl && !mods.alt) {
      Add(BiosKeyByScan(key.scan, mods, typed), out);
    } else if (key.rightAltOnly && !mods.ctrl && std::tolower(typed) != key.ownCharacter) {
      // With ownCharacter 'q', a typed '@' differs and is kept without Alt; a typed 'Q' lowers to
      // 'q' and stays Alt-Q.
      Add(BiosKeyByScan(key.scan, {mods.shift, false, false}, typed), out);  // AltGr
    } else {
      Add(BiosKeyByScan(key.scan, mods, 0), out);
    }
  }
  // Only the first code belongs to the waiting key; with none waiting, all stand alone.
  for (; next < codes.size(); ++next) Add(BiosKeyForCharacter(codes[next]), out);
}

void KeyPairing::EndOfEvents(std::vector<platform::KeyStroke>& out) {
  if (!waiting_) return;
  waiting_ = false;
  const KeyPress& key = pending_;
  if (key.mods.ctrl || key.mods.alt || key.typing == KeyTyping::kNumLock) {
    Add(BiosKeyByScan(key.scan, key.mods, 0), out);
  }
}

}  // namespace tesseral::hosts

#include "tesseral/hosts/common/bios_keys.h"

#include <cctype>

#include "tesseral/platform/key_table.h"

namespace tesseral::hosts {

namespace {

using platform::BiosWord;
using platform::KeyRow;
using platform::KeyStroke;
using platform::StrokeOf;

// Gives 0 for keys without a character, such as F1 (0x3B00), so 0 must not be searched for: it
// would find F1.
std::uint8_t CharacterOf(BiosWord word) {
  return static_cast<std::uint8_t>(word & 0xFF);
}

// The rows with codes of their own: the BIOS keys.
bool HasCodes(const KeyRow& key) {
  return key.plain != 0;
}

// A BIOS key with a script name or character (the keypad's own keys have neither).
bool Named(const KeyRow& key) {
  return HasCodes(key) && !key.script.empty();
}

// The key that types `character` on its plain or shifted side, or null.
const KeyRow* KeyThatTypes(std::uint8_t character, bool& needsShift) {
  for (const KeyRow& key : platform::kKeyTable) {
    if (!Named(key)) continue;  // keypad duplicates of main keys, and places
    if (CharacterOf(key.plain) == character) {
      needsShift = false;
      return &key;
    }
  }
  for (const KeyRow& key : platform::kKeyTable) {
    if (!Named(key)) continue;
    if (CharacterOf(key.shifted) == character) {
      needsShift = true;
      return &key;
    }
  }
  return nullptr;
}

// A printable character names its key; longer names are matched ignoring case.
const KeyRow* KeyNamed(std::string_view name, bool& needsShift) {
  needsShift = false;
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(name[0]);
    if (c <= 0x20 || c >= 0x7F) return nullptr;  // blanks and control codes have names
    return KeyThatTypes(c, needsShift);
  }
  for (const KeyRow& key : platform::kKeyTable) {
    if (Named(key) && key.script.size() > 1 && SameName(key.script, name)) return &key;
  }
  return nullptr;
}

std::optional<KeyStroke> Report(const KeyRow& key, KeyModifiers mods) {
  const BiosWord word = mods.alt     ? key.alt
                        : mods.ctrl  ? key.ctrl
                        : mods.shift ? key.shifted
                                     : key.plain;
  if (word == 0) return std::nullopt;
  return StrokeOf(word);
}

}  // namespace

// Compares without regard to case. Equal lengths are settled first, which keeps `b[i]` within
// range.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, and a plain char above 0x7F
    // may be negative, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::optional<KeyStroke> BiosKeyByName(std::string_view name, KeyModifiers mods) {
  bool needsShift = false;
  const KeyRow* key = KeyNamed(name, needsShift);
  if (key == nullptr) return std::nullopt;
  mods.shift = mods.shift || needsShift;
  return Report(*key, mods);
}

// Takes no modifiers: true says that the key exists, not that every combination with it reports
// something.
bool IsBiosKeyName(std::string_view name) {
  bool needsShift = false;
  return KeyNamed(name, needsShift) != nullptr;
}

const std::vector<std::string_view>& BiosKeyNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const KeyRow& key : platform::kKeyTable) {
      if (Named(key) && key.script.size() > 1) all.push_back(key.script);
    }
    return all;
  }();
  return names;
}

std::optional<KeyStroke> BiosKeyForCharacter(std::uint8_t character) {
  if (character == 0) return std::nullopt;
  bool needsShift = false;
  const KeyRow* key = KeyThatTypes(character, needsShift);
  if (key != nullptr) return StrokeOf(needsShift ? key->shifted : key->plain);
  // Control codes come from Ctrl and a key (Ctrl-A is 1).
  for (const KeyRow& k : platform::kKeyTable) {
    if (Named(k) && k.ctrl != 0 && CharacterOf(k.ctrl) == character) return StrokeOf(k.ctrl);
  }
  return KeyStroke{character, 0};
}

std::optional<KeyStroke> BiosKeyByScan(std::uint8_t scan, KeyModifiers mods, std::uint8_t typed) {
  const KeyRow* found = nullptr;
  for (const KeyRow& key : platform::kKeyTable) {
    if (HasCodes(key) && key.scan == scan) {
      found = &key;
      break;
    }
  }
  if (!mods.ctrl && !mods.alt && typed != 0) {
    const std::uint8_t reported =
        found != nullptr ? static_cast<std::uint8_t>(found->plain >> 8) : scan;
    return KeyStroke{typed, reported};
  }
  if (found == nullptr) return std::nullopt;
  return Report(*found, mods);
}

}  // namespace tesseral::hosts

/*
 * Turns a key, given by name, by the character it types or by its scan code, into the character
 * and scan code that the BIOS keyboard service reports. One constant table holds a row for each
 * key with its four words: plain, Shift, Ctrl and Alt. A lookup first finds the row, then takes
 * the word that fits the modifiers; a character that the layout already typed takes the place of
 * the table's. Nothing here changes between calls, so pointers to rows stay valid.
 */
#include "tesseral/hosts/common/bios_keys.h"

#include <array>
#include <cctype>

namespace tesseral::hosts {

namespace {

using platform::KeyStroke;

// A code as the service returns it in AX: scan code in the high byte, character in the low
// byte. 0 means the BIOS reports nothing for that combination.
using BiosWord = std::uint16_t;

struct BiosKey {
  // An empty name keeps the row out of the searches by name and by character. Letters stand in
  // lower case, the side typed without Shift.
  std::string_view name;  // key name, or the unshifted character; "" for keys without one
  // What the keyboard sends, not always what the words report: F11 is 0x57 here but 0x85 in its
  // plain word.
  std::uint8_t scan;      // physical scan code
  BiosWord plain;
  BiosWord shifted;
  // Only a whole word of 0 means nothing is reported: Ctrl-2 is 0x0300, a real stroke whose
  // character is 0.
  BiosWord ctrl;
  // The character byte is 0 here except for Space, which reports 0x3920 whatever is held.
  BiosWord alt;
};

// clang-format off
constexpr std::array kBiosKeys = {
//         name         scan  plain   shift   ctrl    alt
  BiosKey{"Escape",     0x01, 0x011B, 0x011B, 0x011B, 0x0100},
  BiosKey{"1",          0x02, 0x0231, 0x0221, 0,      0x7800},
  BiosKey{"2",          0x03, 0x0332, 0x0340, 0x0300, 0x7900},
  BiosKey{"3",          0x04, 0x0433, 0x0423, 0,      0x7A00},
  BiosKey{"4",          0x05, 0x0534, 0x0524, 0,      0x7B00},
  BiosKey{"5",          0x06, 0x0635, 0x0625, 0,      0x7C00},
  BiosKey{"6",          0x07, 0x0736, 0x075E, 0x071E, 0x7D00},
  BiosKey{"7",          0x08, 0x0837, 0x0826, 0,      0x7E00},
  BiosKey{"8",          0x09, 0x0938, 0x092A, 0,      0x7F00},
  BiosKey{"9",          0x0A, 0x0A39, 0x0A28, 0,      0x8000},
  BiosKey{"0",          0x0B, 0x0B30, 0x0B29, 0,      0x8100},
  BiosKey{"-",          0x0C, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
  BiosKey{"=",          0x0D, 0x0D3D, 0x0D2B, 0,      0x8300},
  BiosKey{"Backspace",  0x0E, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
  BiosKey{"Tab",        0x0F, 0x0F09, 0x0F00, 0x9400, 0xA500},
  BiosKey{"q",          0x10, 0x1071, 0x1051, 0x1011, 0x1000},
  BiosKey{"w",          0x11, 0x1177, 0x1157, 0x1117, 0x1100},
  BiosKey{"e",          0x12, 0x1265, 0x1245, 0x1205, 0x1200},
  BiosKey{"r",          0x13, 0x1372, 0x1352, 0x1312, 0x1300},
  BiosKey{"t",          0x14, 0x1474, 0x1454, 0x1414, 0x1400},
  BiosKey{"y",          0x15, 0x1579, 0x1559, 0x1519, 0x1500},
  BiosKey{"u",          0x16, 0x1675, 0x1655, 0x1615, 0x1600},
  BiosKey{"i",          0x17, 0x1769, 0x1749, 0x1709, 0x1700},
  BiosKey{"o",          0x18, 0x186F, 0x184F, 0x180F, 0x1800},
  BiosKey{"p",          0x19, 0x1970, 0x1950, 0x1910, 0x1900},
  BiosKey{"[",          0x1A, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},
  BiosKey{"]",          0x1B, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},
  BiosKey{"Enter",      0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
  BiosKey{"a",          0x1E, 0x1E61, 0x1E41, 0x1E01, 0x1E00},
  BiosKey{"s",          0x1F, 0x1F73, 0x1F53, 0x1F13, 0x1F00},
  BiosKey{"d",          0x20, 0x2064, 0x2044, 0x2004, 0x2000},
  BiosKey{"f",          0x21, 0x2166, 0x2146, 0x2106, 0x2100},
  BiosKey{"g",          0x22, 0x2267, 0x2247, 0x2207, 0x2200},
  BiosKey{"h",          0x23, 0x2368, 0x2348, 0x2308, 0x2300},
  BiosKey{"j",          0x24, 0x246A, 0x244A, 0x240A, 0x2400},
  BiosKey{"k",          0x25, 0x256B, 0x254B, 0x250B, 0x2500},
  BiosKey{"l",          0x26, 0x266C, 0x264C, 0x260C, 0x2600},
  BiosKey{";",          0x27, 0x273B, 0x273A, 0,      0x2700},
  BiosKey{"'",          0x28, 0x2827, 0x2822, 0,      0x2800},
  BiosKey{"`",          0x29, 0x2960, 0x297E, 0,      0x2900},
  BiosKey{"\\",         0x2B, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},
  BiosKey{"z",          0x2C, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},
  BiosKey{"x",          0x2D, 0x2D78, 0x2D58, 0x2D18, 0x2D00},
  BiosKey{"c",          0x2E, 0x2E63, 0x2E43, 0x2E03, 0x2E00},
  BiosKey{"v",          0x2F, 0x2F76, 0x2F56, 0x2F16, 0x2F00},
  BiosKey{"b",          0x30, 0x3062, 0x3042, 0x3002, 0x3000},
  BiosKey{"n",          0x31, 0x316E, 0x314E, 0x310E, 0x3100},
  BiosKey{"m",          0x32, 0x326D, 0x324D, 0x320D, 0x3200},
  BiosKey{",",          0x33, 0x332C, 0x333C, 0,      0x3300},
  BiosKey{".",          0x34, 0x342E, 0x343E, 0,      0x3400},
  BiosKey{"/",          0x35, 0x352F, 0x353F, 0,      0x3500},
  BiosKey{"Space",      0x39, 0x3920, 0x3920, 0x3920, 0x3920},
  BiosKey{"F1",         0x3B, 0x3B00, 0x5400, 0x5E00, 0x6800},
  BiosKey{"F2",         0x3C, 0x3C00, 0x5500, 0x5F00, 0x6900},
  BiosKey{"F3",         0x3D, 0x3D00, 0x5600, 0x6000, 0x6A00},
  BiosKey{"F4",         0x3E, 0x3E00, 0x5700, 0x6100, 0x6B00},
  BiosKey{"F5",         0x3F, 0x3F00, 0x5800, 0x6200, 0x6C00},
  BiosKey{"F6",         0x40, 0x4000, 0x5900, 0x6300, 0x6D00},
  BiosKey{"F7",         0x41, 0x4100, 0x5A00, 0x6400, 0x6E00},
  BiosKey{"F8",         0x42, 0x4200, 0x5B00, 0x6500, 0x6F00},
  BiosKey{"F9",         0x43, 0x4300, 0x5C00, 0x6600, 0x7000},
  BiosKey{"F10",        0x44, 0x4400, 0x5D00, 0x6700, 0x7100},
  BiosKey{"F11",        0x57, 0x8500, 0x8700, 0x8900, 0x8B00},
  BiosKey{"F12",        0x58, 0x8600, 0x8800, 0x8A00, 0x8C00},
  // The grey cursor keys share their scan codes with the keypad's (Num Lock off).
  BiosKey{"Home",       0x47, 0x4700, 0x4700, 0x7700, 0x9700},
  BiosKey{"Up",         0x48, 0x4800, 0x4800, 0x8D00, 0x9800},
  BiosKey{"PgUp",       0x49, 0x4900, 0x4900, 0x8400, 0x9900},
  BiosKey{"Left",       0x4B, 0x4B00, 0x4B00, 0x7300, 0x9B00},
  BiosKey{"Right",      0x4D, 0x4D00, 0x4D00, 0x7400, 0x9D00},
  BiosKey{"End",        0x4F, 0x4F00, 0x4F00, 0x7500, 0x9F00},
  BiosKey{"Down",       0x50, 0x5000, 0x5000, 0x9100, 0xA000},
  BiosKey{"PgDn",       0x51, 0x5100, 0x5100, 0x7600, 0xA100},
  BiosKey{"Insert",     0x52, 0x5200, 0x5200, 0x9200, 0xA200},
  BiosKey{"Delete",     0x53, 0x5300, 0x5300, 0x9300, 0xA300},
  // Keypad keys of their own, reached by scan code only.
  BiosKey{"",           0x37, 0x372A, 0x372A, 0x9600, 0x3700},  // keypad *
  BiosKey{"",           0x4A, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},  // keypad -
  BiosKey{"",           0x4C, 0x4C00, 0x4C35, 0x8F00, 0},       // keypad 5
  BiosKey{"",           0x4E, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},  // keypad +
};
// clang-format on

KeyStroke Stroke(BiosWord word) {
  // The character comes first in a KeyStroke, the scan code second: 0x1E61 becomes {0x61, 0x1E}.
  return {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

// Gives 0 for keys without a character, such as F1 (0x3B00), so 0 must not be searched for: it
// would find F1.
std::uint8_t CharacterOf(BiosWord word) {
  return static_cast<std::uint8_t>(word & 0xFF);
}

// The key that types `character` on its plain or shifted side, or null.
const BiosKey* KeyTyping(std::uint8_t character, bool& needsShift) {
  // The plain side of the whole table goes first, so a key that types the same on both sides, such
  // as Enter, is found without Shift. Leaving out the nameless rows makes '*' come out as Shift-8
  // (0x092A) and not as the keypad's key (0x372A).
  for (const BiosKey& key : kBiosKeys) {
    if (key.name.empty()) continue;  // keypad duplicates of main keys
    if (CharacterOf(key.plain) == character) {
      needsShift = false;
      return &key;
    }
  }
  // Reached only by characters that need Shift: '!' is 0x21, the low byte of 0x0221 in the row of
  // "1".
  for (const BiosKey& key : kBiosKeys) {
    if (key.name.empty()) continue;
    if (CharacterOf(key.shifted) == character) {
      needsShift = true;
      return &key;
    }
  }
  // `needsShift` is left untouched here, so callers set it beforehand.
  return nullptr;
}

// A printable character names its key; longer names are matched ignoring case.
const BiosKey* KeyNamed(std::string_view name, bool& needsShift) {
  // A longer name never asks for Shift by itself; only a single character can, below.
  needsShift = false;
  // Case counts for a single character: "a" is the plain side of its key, "A" the shifted side of
  // the same key.
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(name[0]);
    if (c <= 0x20 || c >= 0x7F) return nullptr;  // blanks and control codes have names
    return KeyTyping(c, needsShift);
  }
  for (const BiosKey& key : kBiosKeys) {
    // The length test matters for an empty `name`, which would otherwise equal the empty name of
    // the keypad rows and find the keypad's *.
    if (key.name.size() > 1 && SameName(key.name, name)) return &key;
  }
  return nullptr;
}

// One modifier decides, Alt before Ctrl before Shift: Ctrl-Shift-F1 gives the Ctrl word 0x5E00,
// and Alt-Shift-A gives 0x1E00.
std::optional<KeyStroke> Report(const BiosKey& key, KeyModifiers mods) {
  const BiosWord word = mods.alt     ? key.alt
                        : mods.ctrl  ? key.ctrl
                        : mods.shift ? key.shifted
                                     : key.plain;
  // Ctrl-1 ends here: its word is 0, so the program gets no stroke at all.
  if (word == 0) return std::nullopt;
  return Stroke(word);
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

// Empty both for an unknown name and for a combination the BIOS does not report; IsBiosKeyName
// tells the two apart.
std::optional<KeyStroke> BiosKeyByName(std::string_view name, KeyModifiers mods) {
  bool needsShift = false;
  const BiosKey* key = KeyNamed(name, needsShift);
  if (key == nullptr) return std::nullopt;
  // The Shift that the character itself needs joins the caller's: "A" with no modifiers gives
  // 0x1E41. With Ctrl it still gives 0x1E01, since Report puts Ctrl first.
  mods.shift = mods.shift || needsShift;
  return Report(*key, mods);
}

// Takes no modifiers: true says that the key exists, not that every combination with it reports
// something.
bool IsBiosKeyName(std::string_view name) {
  bool needsShift = false;
  return KeyNamed(name, needsShift) != nullptr;
}

std::optional<KeyStroke> BiosKeyForCharacter(std::uint8_t character) {
  // 0 is the low byte of the keys without a character, so it names none of them.
  if (character == 0) return std::nullopt;
  bool needsShift = false;
  const BiosKey* key = KeyTyping(character, needsShift);
  // Keys that type a control code directly win over Ctrl with a letter: 8 is Backspace (0x0E08),
  // not Ctrl-H (0x2308).
  if (key != nullptr) return Stroke(needsShift ? key->shifted : key->plain);
  // Control codes come from Ctrl and a key (Ctrl-A is 1).
  for (const BiosKey& k : kBiosKeys) {
    if (!k.name.empty() && k.ctrl != 0 && CharacterOf(k.ctrl) == character) return Stroke(k.ctrl);
  }
  // A character that no row types, such as 0x82, still gets through, with scan code 0 because no
  // key stands for it.
  return KeyStroke{character, 0};
}

// `scan` is the physical key and `typed` the character the layout made of it, 0 for none. The
// nameless keypad rows count in this search.
std::optional<KeyStroke> BiosKeyByScan(std::uint8_t scan, KeyModifiers mods, std::uint8_t typed) {
  const BiosKey* found = nullptr;
  for (const BiosKey& key : kBiosKeys) {
    if (key.scan == scan) {
      found = &key;
      break;
    }
  }
  // The typed character already reflects the layout and Shift, so it replaces the table's: 0x71
  // typed on scan code 0x1E gives {0x71, 0x1E}. With Ctrl or Alt held the table decides instead.
  if (!mods.ctrl && !mods.alt && typed != 0) {
    // The plain word's high byte is the code the BIOS reports, which differs from the physical one
    // for F11 and F12. A key without a row keeps its own scan code.
    const std::uint8_t reported =
        found != nullptr ? static_cast<std::uint8_t>(found->plain >> 8) : scan;
    return KeyStroke{typed, reported};
  }
  // A key without a row can be reported only through its typed character, so nothing is left to
  // report here.
  if (found == nullptr) return std::nullopt;
  return Report(*found, mods);
}

}  // namespace tesseral::hosts

// The one table of the PC keyboard's keys: every key the keyboard model makes, with what the
// BIOS keyboard service (interrupt 16h) reports for it and the names the hosts' platforms give
// its physical place. Everything else about keys comes from here: the program's key codes
// (keys:: in widgets/key_codes.h), the tests' keystrokes, the script's key names and the
// hosts' maps (hosts/common/bios_keys.h, pc_keys.h).
//
// A row of TESSERAL_PC_KEYS is one of
//   KEY(id, scan, plain, shift, ctrl, alt, script, usage, code, typing)
//   PLACE(scan, usage, code, typing)
// id       the key's name in keys:: (k<id>, kShift<id>, kCtrl<id>, kAlt<id>)
// scan     the physical scan code (set 1) as the keyboard sends it
// plain .. alt  the word the service returns in AX (scan code high, character low) for the key
//          alone and with Shift, Ctrl or Alt held; `none` where the BIOS reports nothing
// script   the key's name in scripts: a key name, the unshifted character, or "" for a key
//          reached by scan code only
// usage    the USB HID usage of its place (SDL's scancodes are these numbers)
// code     a web page's KeyboardEvent `code` for its place
// typing   whether the host's layout types a character on it (KeyTyping)
// A PLACE is a physical key with no codes of its own: a modifier, a lock, or a twin that
// reports the codes of the KEY with the same scan code (the keypad with Num Lock off, the
// keys that were E0-prefixed on the PC).
//
// The codes are those of the enhanced keyboard service (F11, F12, Ctrl and Alt with the grey
// keys), except that extended keys always report character 0. Adding a key is one row.
#pragma once

#include <cstdint>
#include <string_view>

#include "tesseral/platform/keyboard.h"

namespace tesseral::platform {

// What a key press yields besides its scan code.
enum class KeyTyping : std::uint8_t {
  kNone,    // nothing typed: Enter, Escape, the arrows, the function keys, the modifiers
  kText,    // the layout types a character (letters, digits, punctuation, Space)
  kNumLock  // a keypad key: a digit or a point with Num Lock, else a cursor key
};

// A word as the service returns it in AX; 0 when it reports nothing.
using BiosWord = std::uint16_t;

// The table's cell for a combination the BIOS ignores (Ctrl-1, Ctrl-=, Alt-keypad 5).
inline constexpr BiosWord none = 0;

// clang-format off
#define TESSERAL_PC_KEYS(KEY, PLACE) \
/*   id            scan  plain   shift   ctrl    alt     script       usage code */            \
  KEY(Escape,       0x01, 0x011B, 0x011B, 0x011B, 0x0100, "Escape",    0x29, "Escape",       kNone) \
  KEY(1,            0x02, 0x0231, 0x0221, none,   0x7800, "1",         0x1E, "Digit1",       kText) \
  KEY(2,            0x03, 0x0332, 0x0340, 0x0300, 0x7900, "2",         0x1F, "Digit2",       kText) \
  KEY(3,            0x04, 0x0433, 0x0423, none,   0x7A00, "3",         0x20, "Digit3",       kText) \
  KEY(4,            0x05, 0x0534, 0x0524, none,   0x7B00, "4",         0x21, "Digit4",       kText) \
  KEY(5,            0x06, 0x0635, 0x0625, none,   0x7C00, "5",         0x22, "Digit5",       kText) \
  KEY(6,            0x07, 0x0736, 0x075E, 0x071E, 0x7D00, "6",         0x23, "Digit6",       kText) \
  KEY(7,            0x08, 0x0837, 0x0826, none,   0x7E00, "7",         0x24, "Digit7",       kText) \
  KEY(8,            0x09, 0x0938, 0x092A, none,   0x7F00, "8",         0x25, "Digit8",       kText) \
  KEY(9,            0x0A, 0x0A39, 0x0A28, none,   0x8000, "9",         0x26, "Digit9",       kText) \
  KEY(0,            0x0B, 0x0B30, 0x0B29, none,   0x8100, "0",         0x27, "Digit0",       kText) \
  KEY(Minus,        0x0C, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200, "-",         0x2D, "Minus",        kText) \
  KEY(Equal,        0x0D, 0x0D3D, 0x0D2B, none,   0x8300, "=",         0x2E, "Equal",        kText) \
  KEY(Backspace,    0x0E, 0x0E08, 0x0E08, 0x0E7F, 0x0E00, "Backspace", 0x2A, "Backspace",    kNone) \
  KEY(Tab,          0x0F, 0x0F09, 0x0F00, 0x9400, 0xA500, "Tab",       0x2B, "Tab",          kNone) \
  KEY(Q,            0x10, 0x1071, 0x1051, 0x1011, 0x1000, "q",         0x14, "KeyQ",         kText) \
  KEY(W,            0x11, 0x1177, 0x1157, 0x1117, 0x1100, "w",         0x1A, "KeyW",         kText) \
  KEY(E,            0x12, 0x1265, 0x1245, 0x1205, 0x1200, "e",         0x08, "KeyE",         kText) \
  KEY(R,            0x13, 0x1372, 0x1352, 0x1312, 0x1300, "r",         0x15, "KeyR",         kText) \
  KEY(T,            0x14, 0x1474, 0x1454, 0x1414, 0x1400, "t",         0x17, "KeyT",         kText) \
  KEY(Y,            0x15, 0x1579, 0x1559, 0x1519, 0x1500, "y",         0x1C, "KeyY",         kText) \
  KEY(U,            0x16, 0x1675, 0x1655, 0x1615, 0x1600, "u",         0x18, "KeyU",         kText) \
  KEY(I,            0x17, 0x1769, 0x1749, 0x1709, 0x1700, "i",         0x0C, "KeyI",         kText) \
  KEY(O,            0x18, 0x186F, 0x184F, 0x180F, 0x1800, "o",         0x12, "KeyO",         kText) \
  KEY(P,            0x19, 0x1970, 0x1950, 0x1910, 0x1900, "p",         0x13, "KeyP",         kText) \
  KEY(BracketLeft,  0x1A, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00, "[",         0x2F, "BracketLeft",  kText) \
  KEY(BracketRight, 0x1B, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00, "]",         0x30, "BracketRight", kText) \
  KEY(Enter,        0x1C, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00, "Enter",     0x28, "Enter",        kNone) \
  PLACE(            0x1D,                                              0xE0, "ControlLeft",  kNone) \
  KEY(A,            0x1E, 0x1E61, 0x1E41, 0x1E01, 0x1E00, "a",         0x04, "KeyA",         kText) \
  KEY(S,            0x1F, 0x1F73, 0x1F53, 0x1F13, 0x1F00, "s",         0x16, "KeyS",         kText) \
  KEY(D,            0x20, 0x2064, 0x2044, 0x2004, 0x2000, "d",         0x07, "KeyD",         kText) \
  KEY(F,            0x21, 0x2166, 0x2146, 0x2106, 0x2100, "f",         0x09, "KeyF",         kText) \
  KEY(G,            0x22, 0x2267, 0x2247, 0x2207, 0x2200, "g",         0x0A, "KeyG",         kText) \
  KEY(H,            0x23, 0x2368, 0x2348, 0x2308, 0x2300, "h",         0x0B, "KeyH",         kText) \
  KEY(J,            0x24, 0x246A, 0x244A, 0x240A, 0x2400, "j",         0x0D, "KeyJ",         kText) \
  KEY(K,            0x25, 0x256B, 0x254B, 0x250B, 0x2500, "k",         0x0E, "KeyK",         kText) \
  KEY(L,            0x26, 0x266C, 0x264C, 0x260C, 0x2600, "l",         0x0F, "KeyL",         kText) \
  KEY(Semicolon,    0x27, 0x273B, 0x273A, none,   0x2700, ";",         0x33, "Semicolon",    kText) \
  KEY(Quote,        0x28, 0x2827, 0x2822, none,   0x2800, "'",         0x34, "Quote",        kText) \
  KEY(Backquote,    0x29, 0x2960, 0x297E, none,   0x2900, "`",         0x35, "Backquote",    kText) \
  PLACE(            0x2A,                                              0xE1, "ShiftLeft",    kNone) \
  /* also the ISO key beside Enter, in a page */                                                  \
  KEY(Backslash,    0x2B, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00, "\\",        0x31, "Backslash",    kText) \
  KEY(Z,            0x2C, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00, "z",         0x1D, "KeyZ",         kText) \
  KEY(X,            0x2D, 0x2D78, 0x2D58, 0x2D18, 0x2D00, "x",         0x1B, "KeyX",         kText) \
  KEY(C,            0x2E, 0x2E63, 0x2E43, 0x2E03, 0x2E00, "c",         0x06, "KeyC",         kText) \
  KEY(V,            0x2F, 0x2F76, 0x2F56, 0x2F16, 0x2F00, "v",         0x19, "KeyV",         kText) \
  KEY(B,            0x30, 0x3062, 0x3042, 0x3002, 0x3000, "b",         0x05, "KeyB",         kText) \
  KEY(N,            0x31, 0x316E, 0x314E, 0x310E, 0x3100, "n",         0x11, "KeyN",         kText) \
  KEY(M,            0x32, 0x326D, 0x324D, 0x320D, 0x3200, "m",         0x10, "KeyM",         kText) \
  KEY(Comma,        0x33, 0x332C, 0x333C, none,   0x3300, ",",         0x36, "Comma",        kText) \
  KEY(Period,       0x34, 0x342E, 0x343E, none,   0x3400, ".",         0x37, "Period",       kText) \
  KEY(Slash,        0x35, 0x352F, 0x353F, none,   0x3500, "/",         0x38, "Slash",        kText) \
  PLACE(            0x36,                                              0xE5, "ShiftRight",   kNone) \
  KEY(KeypadStar,   0x37, 0x372A, 0x372A, 0x9600, 0x3700, "",          0x55, "NumpadMultiply", kText) \
  PLACE(            0x38,                                              0xE2, "AltLeft",      kNone) \
  KEY(Space,        0x39, 0x3920, 0x3920, 0x3920, 0x3920, "Space",     0x2C, "Space",        kText) \
  PLACE(            0x3A,                                              0x39, "CapsLock",     kNone) \
  KEY(F1,           0x3B, 0x3B00, 0x5400, 0x5E00, 0x6800, "F1",        0x3A, "F1",           kNone) \
  KEY(F2,           0x3C, 0x3C00, 0x5500, 0x5F00, 0x6900, "F2",        0x3B, "F2",           kNone) \
  KEY(F3,           0x3D, 0x3D00, 0x5600, 0x6000, 0x6A00, "F3",        0x3C, "F3",           kNone) \
  KEY(F4,           0x3E, 0x3E00, 0x5700, 0x6100, 0x6B00, "F4",        0x3D, "F4",           kNone) \
  KEY(F5,           0x3F, 0x3F00, 0x5800, 0x6200, 0x6C00, "F5",        0x3E, "F5",           kNone) \
  KEY(F6,           0x40, 0x4000, 0x5900, 0x6300, 0x6D00, "F6",        0x3F, "F6",           kNone) \
  KEY(F7,           0x41, 0x4100, 0x5A00, 0x6400, 0x6E00, "F7",        0x40, "F7",           kNone) \
  KEY(F8,           0x42, 0x4200, 0x5B00, 0x6500, 0x6F00, "F8",        0x41, "F8",           kNone) \
  KEY(F9,           0x43, 0x4300, 0x5C00, 0x6600, 0x7000, "F9",        0x42, "F9",           kNone) \
  KEY(F10,          0x44, 0x4400, 0x5D00, 0x6700, 0x7100, "F10",       0x43, "F10",          kNone) \
  PLACE(            0x45,                                              0x53, "NumLock",      kNone) \
  PLACE(            0x46,                                              0x47, "ScrollLock",   kNone) \
  /* the keypad with Num Lock off: the grey keys' codes (below) */                                \
  PLACE(            0x47,                                              0x5F, "Numpad7",      kNumLock) \
  PLACE(            0x48,                                              0x60, "Numpad8",      kNumLock) \
  PLACE(            0x49,                                              0x61, "Numpad9",      kNumLock) \
  KEY(KeypadMinus,  0x4A, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00, "",          0x56, "NumpadSubtract", kText) \
  PLACE(            0x4B,                                              0x5C, "Numpad4",      kNumLock) \
  KEY(Keypad5,      0x4C, 0x4C00, 0x4C35, 0x8F00, none,   "",          0x5D, "Numpad5",      kNumLock) \
  PLACE(            0x4D,                                              0x5E, "Numpad6",      kNumLock) \
  KEY(KeypadPlus,   0x4E, 0x4E2B, 0x4E2B, 0x9000, 0x4E00, "",          0x57, "NumpadAdd",    kText) \
  PLACE(            0x4F,                                              0x59, "Numpad1",      kNumLock) \
  PLACE(            0x50,                                              0x5A, "Numpad2",      kNumLock) \
  PLACE(            0x51,                                              0x5B, "Numpad3",      kNumLock) \
  PLACE(            0x52,                                              0x62, "Numpad0",      kNumLock) \
  PLACE(            0x53,                                              0x63, "NumpadDecimal", kNumLock) \
  /* the extra key of ISO keyboards */                                                            \
  PLACE(            0x56,                                              0x64, "IntlBackslash", kText) \
  KEY(F11,          0x57, 0x8500, 0x8700, 0x8900, 0x8B00, "F11",       0x44, "F11",          kNone) \
  KEY(F12,          0x58, 0x8600, 0x8800, 0x8A00, 0x8C00, "F12",       0x45, "F12",          kNone) \
  /* the keys that were E0-prefixed on the PC report the scan code of their plain twin */         \
  KEY(Home,         0x47, 0x4700, 0x4700, 0x7700, 0x9700, "Home",      0x4A, "Home",         kNone) \
  KEY(Up,           0x48, 0x4800, 0x4800, 0x8D00, 0x9800, "Up",        0x52, "ArrowUp",      kNone) \
  KEY(PageUp,       0x49, 0x4900, 0x4900, 0x8400, 0x9900, "PgUp",      0x4B, "PageUp",       kNone) \
  KEY(Left,         0x4B, 0x4B00, 0x4B00, 0x7300, 0x9B00, "Left",      0x50, "ArrowLeft",    kNone) \
  KEY(Right,        0x4D, 0x4D00, 0x4D00, 0x7400, 0x9D00, "Right",     0x4F, "ArrowRight",   kNone) \
  KEY(End,          0x4F, 0x4F00, 0x4F00, 0x7500, 0x9F00, "End",       0x4D, "End",          kNone) \
  KEY(Down,         0x50, 0x5000, 0x5000, 0x9100, 0xA000, "Down",      0x51, "ArrowDown",    kNone) \
  KEY(PageDown,     0x51, 0x5100, 0x5100, 0x7600, 0xA100, "PgDn",      0x4E, "PageDown",     kNone) \
  KEY(Insert,       0x52, 0x5200, 0x5200, 0x9200, 0xA200, "Insert",    0x49, "Insert",       kNone) \
  KEY(Delete,       0x53, 0x5300, 0x5300, 0x9300, 0xA300, "Delete",    0x4C, "Delete",       kNone) \
  /* the ISO key beside Enter, as SDL names it */                                                \
  PLACE(            0x2B,                                              0x32, "Backslash",    kText) \
  PLACE(            0x1C,                                              0x58, "NumpadEnter",  kNone) \
  PLACE(            0x1D,                                              0xE4, "ControlRight", kNone) \
  PLACE(            0x35,                                              0x54, "NumpadDivide", kText) \
  PLACE(            0x38,                                              0xE6, "AltRight",     kNone)
// clang-format on

// One row of the table.
struct KeyRow {
  std::uint8_t scan;
  BiosWord plain;  // 0 for a place with no codes of its own
  BiosWord shifted;
  BiosWord ctrl;
  BiosWord alt;
  std::string_view script;  // "" for keys without a script name
  int usage;
  std::string_view code;
  KeyTyping typing;
};

#define TESSERAL_KEY_ROW(id, scan, plain, shift, ctrl, alt, script, usage, code, typing) \
  KeyRow{scan, plain, shift, ctrl, alt, script, usage, code, KeyTyping::typing},
#define TESSERAL_PLACE_ROW(scan, usage, code, typing) \
  KeyRow{scan, none, none, none, none, "", usage, code, KeyTyping::typing},
inline constexpr KeyRow kKeyTable[] = {TESSERAL_PC_KEYS(TESSERAL_KEY_ROW, TESSERAL_PLACE_ROW)};
#undef TESSERAL_KEY_ROW
#undef TESSERAL_PLACE_ROW

// A word as the buffer holds it.
constexpr KeyStroke StrokeOf(BiosWord word) {
  return {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

// A word as GetKey answers it: the character, or minus the scan code of an extended key.
constexpr std::int16_t KeyCodeOf(BiosWord word) {
  const auto character = static_cast<std::uint8_t>(word & 0xFF);
  if (character != 0) return character;
  return static_cast<std::int16_t>(-static_cast<int>(word >> 8));
}

// TESSERAL_UNLESS_NONE(word, text): text, unless the word is the cell `none`. It is how the
// names made from the table leave out the combinations the BIOS ignores.
#define TESSERAL_KEY_SECOND(a, b, ...) b
#define TESSERAL_KEY_SECOND_OF(...) TESSERAL_KEY_SECOND(__VA_ARGS__)
#define TESSERAL_KEY_PROBE_none ~, 1
#define TESSERAL_KEY_IS_NONE(word) TESSERAL_KEY_SECOND_OF(TESSERAL_KEY_PROBE_##word, 0, ~)
#define TESSERAL_KEY_WHEN_0(...) __VA_ARGS__
#define TESSERAL_KEY_WHEN_1(...)
#define TESSERAL_KEY_WHEN(flag) TESSERAL_KEY_WHEN_OF(flag)
#define TESSERAL_KEY_WHEN_OF(flag) TESSERAL_KEY_WHEN_##flag
#define TESSERAL_UNLESS_NONE(word, ...) TESSERAL_KEY_WHEN(TESSERAL_KEY_IS_NONE(word))(__VA_ARGS__)

// TESSERAL_KEY_NAMES_OF_ROW(type, value, id, plain, shift, ctrl, alt): one KEY row's constants
// k<id>, kShift<id>, kCtrl<id> and kAlt<id> of `type`, each value(word) of its column, where
// the BIOS reports something. A KEY macro that hands its row to it, given to TESSERAL_PC_KEYS,
// names the whole table (below, and keys:: in widgets/key_codes.h).
#define TESSERAL_KEY_NAME(type, value, name, word) \
  TESSERAL_UNLESS_NONE(word, inline constexpr type name = value(word);)
#define TESSERAL_KEY_NAMES_OF_ROW(type, value, id, plain, shift, ctrl, alt) \
  TESSERAL_KEY_NAME(type, value, k##id, plain)                              \
  TESSERAL_KEY_NAME(type, value, kShift##id, shift)                         \
  TESSERAL_KEY_NAME(type, value, kCtrl##id, ctrl)                           \
  TESSERAL_KEY_NAME(type, value, kAlt##id, alt)

// The keys as the buffer holds them, by the names of keys:: (keystroke::kAltX is {0, 0x2D}):
// what a host or a test puts into the input queue.
namespace keystroke {
#define TESSERAL_KEYSTROKES_OF(id, scan, plain, shift, ctrl, alt, ...) \
  TESSERAL_KEY_NAMES_OF_ROW(KeyStroke, StrokeOf, id, plain, shift, ctrl, alt)
#define TESSERAL_NO_KEYSTROKES(...)
TESSERAL_PC_KEYS(TESSERAL_KEYSTROKES_OF, TESSERAL_NO_KEYSTROKES)
#undef TESSERAL_KEYSTROKES_OF
#undef TESSERAL_NO_KEYSTROKES
}  // namespace keystroke

// The physical scan code of every key with codes of its own (scan::kF11 is 0x57).
namespace scan {
#define TESSERAL_SCAN_OF(id, scan, ...) inline constexpr std::uint8_t k##id = scan;
#define TESSERAL_NO_SCAN(...)
TESSERAL_PC_KEYS(TESSERAL_SCAN_OF, TESSERAL_NO_SCAN)
#undef TESSERAL_SCAN_OF
#undef TESSERAL_NO_SCAN
}  // namespace scan

}  // namespace tesseral::platform

/*
 * Checks how raw key events become keystrokes of a character and a scan code. A KeyPairing takes
 * KeyDown, then possibly Text, then EndOfEvents, and appends strokes to the caller's vector; a key
 * that may type is held until one of those later calls, or the next KeyDown, settles it. The SDL
 * tests take scancodes through PcKeyOf, compare the BIOS lookup by scan code with the one by name,
 * and check how SDL's modifier bits become the shift-state byte and KeyModifiers.
 */
#include "tesseral/hosts/window/window_keys.h"

#include <gtest/gtest.h>

#include "tesseral/hosts/sdl/sdl_keys.h"
#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {
namespace {

using platform::KeyStroke;
using Strokes = std::vector<KeyStroke>;

constexpr KeyModifiers kPlain{};
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCtrl{false, true, false};
constexpr KeyModifiers kAlt{false, false, true};

// The last two parameters stand in the opposite order to the fields they fill: rightAlt comes
// before own in KeyPress. Here own is the character the key types by itself, so Shift with the A
// key still passes 'a'.
KeyPress Press(std::uint8_t scan, KeyTyping typing, KeyModifiers mods = {}, std::uint8_t own = 0,
               bool rightAlt = false) {
  return {scan, typing, mods, rightAlt, own};
}

// One key press and the text that came with it, as one batch of window events.
Strokes Type(const KeyPress& press, const std::vector<std::uint8_t>& text) {
  KeyPairing keys;
  Strokes out;
  keys.KeyDown(press, out);
  // Empty text means no text event at all, so a held key is left for EndOfEvents to settle.
  if (!text.empty()) keys.Text(text, out);
  keys.EndOfEvents(out);
  return out;
}

TEST(KeyPairing, KeysThatTypeReportTheLayoutsCharacterWithTheirScanCode) {
  EXPECT_EQ(Type(Press(0x1E, KeyTyping::kText, kPlain, 'a'), {'a'}), (Strokes{{'a', 0x1E}}));
  EXPECT_EQ(Type(Press(0x1E, KeyTyping::kText, kShift, 'a'), {'A'}), (Strokes{{'A', 0x1E}}));
  // Another layout: the key in the place of Y types z, and keeps its own scan code.
  EXPECT_EQ(Type(Press(0x15, KeyTyping::kText, kPlain, 'z'), {'z'}), (Strokes{{'z', 0x15}}));
  EXPECT_EQ(Type(Press(0x39, KeyTyping::kText, kPlain, ' '), {' '}), (Strokes{{' ', 0x39}}));
  EXPECT_EQ(Type(Press(0x1A, KeyTyping::kText, kPlain, 0), {0x81}), (Strokes{{0x81, 0x1A}}))
      << "u with diaeresis on a layout that has it";
}

TEST(KeyPairing, CtrlAndAltCombinationsComeFromTheBiosTable) {
  // Alt-x types "x" on a desktop, Ctrl-a types nothing: both are the BIOS's codes.
  EXPECT_EQ(Type(Press(0x2D, KeyTyping::kText, kAlt, 'x'), {'x'}), (Strokes{{0, 0x2D}}));
  EXPECT_EQ(Type(Press(0x2D, KeyTyping::kText, kAlt, 'x'), {}), (Strokes{{0, 0x2D}}));
  // Ctrl with a letter gives the letter's place in the alphabet: a is 1, and c is 3 further down.
  EXPECT_EQ(Type(Press(0x1E, KeyTyping::kText, kCtrl, 'a'), {}), (Strokes{{1, 0x1E}}));
  EXPECT_EQ(Type(Press(0x02, KeyTyping::kText, kAlt, '1'), {'1'}), (Strokes{{0, 0x78}}));
  EXPECT_EQ(Type(Press(0x02, KeyTyping::kText, kCtrl, '1'), {}), Strokes{})
      << "the BIOS reports nothing for Ctrl-1";
}

TEST(KeyPairing, RightAltThatMakesAnotherCharacterIsAltGr) {
  // AltGr-q types @ on some layouts; right Alt with x on others is plain Alt-X.
  EXPECT_EQ(Type(Press(0x10, KeyTyping::kText, kAlt, 'q', true), {'@'}), (Strokes{{'@', 0x10}}));
  // The text equals the key's own character, so right Alt has made nothing new and the press stays
  // an Alt combination; above, '@' differs from 'q'.
  EXPECT_EQ(Type(Press(0x2D, KeyTyping::kText, kAlt, 'x', true), {'x'}), (Strokes{{0, 0x2D}}));
  EXPECT_EQ(Type(Press(0x10, KeyTyping::kText, kAlt, 'q', false), {'@'}), (Strokes{{0, 0x10}}))
      << "left Alt always makes an Alt combination";
}

TEST(KeyPairing, KeysThatTypeNothingReportAtOnce) {
  struct Case {
    std::uint8_t scan;
    KeyModifiers mods;
    KeyStroke stroke;
  };
  for (const Case& c : {
           // The expected scan code is that of the pressed key except for Alt-F4, 0x3E to 107, and
           // F12, 0x58 to 0x86.
           Case{0x1C, kPlain, {13, 0x1C}},  // Enter
           Case{0x01, kPlain, {27, 0x01}},  // Escape
           Case{0x0E, kPlain, {8, 0x0E}},   // Backspace
           Case{0x0F, kPlain, {9, 0x0F}},   // Tab
           Case{0x0F, kShift, {0, 0x0F}},   // Shift-Tab
           Case{0x48, kPlain, {0, 0x48}},   // Up
           Case{0x3B, kPlain, {0, 0x3B}},   // F1
           Case{0x3E, kAlt, {0, 107}},      // Alt-F4
           Case{0x58, kPlain, {0, 0x86}},   // F12
       }) {
    KeyPairing keys;
    Strokes out;
    // Neither Text nor EndOfEvents follows, so the stroke has to be in out as soon as KeyDown
    // returns.
    keys.KeyDown(Press(c.scan, KeyTyping::kNone, c.mods), out);
    EXPECT_EQ(out, (Strokes{c.stroke})) << int{c.scan};
  }
}

TEST(KeyPairing, KeypadKeysTypeDigitsWithNumLockAndMoveWithout) {
  // The key has no character of its own here, so the digit can come only from the text; without
  // text the end of the batch settles it as a movement, with character 0.
  EXPECT_EQ(Type(Press(0x47, KeyTyping::kNumLock), {'7'}), (Strokes{{'7', 0x47}}));
  EXPECT_EQ(Type(Press(0x47, KeyTyping::kNumLock), {}), (Strokes{{0, 0x47}})) << "Home";
}

TEST(KeyPairing, ADeadKeyWaitsForTheCharacterItComposes) {
  KeyPairing keys;
  Strokes out;
  keys.KeyDown(Press(0x1A, KeyTyping::kText, kPlain, 0), out);  // a dead circumflex
  // With no text and no character of its own, the press ends without a stroke, and the composed
  // character below carries the second key's scan code, 0x12.
  keys.EndOfEvents(out);
  EXPECT_TRUE(out.empty());
  keys.KeyDown(Press(0x12, KeyTyping::kText, kPlain, 'e'), out);
  keys.Text({0x88}, out);  // e with circumflex
  EXPECT_EQ(out, (Strokes{{0x88, 0x12}}));
}

TEST(KeyPairing, TextWithoutAKeyAndExtraCharactersStandAlone) {
  KeyPairing keys;
  Strokes out;
  // With no key pending, the scan code has to be found from the character: 'q' gives 0x10, while
  // 0x82 gives 0.
  keys.Text({0x82, 'q'}, out);  // from an input method
  EXPECT_EQ(out, (Strokes{{0x82, 0}, {'q', 0x10}}));
  out.clear();
  keys.KeyDown(Press(0x1E, KeyTyping::kText, kPlain, 'a'), out);
  keys.Text({'^', 'a'}, out);  // a dead key that did not compose
  // Both characters carry the scan code of the one pending key; the first does not use it up.
  EXPECT_EQ(out, (Strokes{{'^', 0x1E}, {'a', 0x1E}}));
}

TEST(KeyPairing, ANewKeyEndsTheWaitOfTheLastOne) {
  KeyPairing keys;
  Strokes out;
  keys.KeyDown(Press(0x2E, KeyTyping::kText, kCtrl, 'c'), out);
  // The held Ctrl-C has to be written before Up, or the program would read the two keys in the
  // wrong order.
  keys.KeyDown(Press(0x48, KeyTyping::kNone), out);
  EXPECT_EQ(out, (Strokes{{3, 0x2E}, {0, 0x48}}));
}

// SDL's keys as the PC's: every key reaches the BIOS table with the codes of its name.
TEST(SdlKeys, PhysicalKeysHaveThePcScanCodesOfTheirNames) {
  struct Case {
    SDL_Scancode code;
    const char* name;
  };
  for (const Case& c : {
           Case{SDL_SCANCODE_A, "a"},
           Case{SDL_SCANCODE_Z, "z"},
           Case{SDL_SCANCODE_X, "x"},
           Case{SDL_SCANCODE_1, "1"},
           Case{SDL_SCANCODE_0, "0"},
           Case{SDL_SCANCODE_MINUS, "-"},
           Case{SDL_SCANCODE_GRAVE, "`"},
           Case{SDL_SCANCODE_BACKSLASH, "\\"},
           Case{SDL_SCANCODE_SLASH, "/"},
           Case{SDL_SCANCODE_SPACE, "Space"},
           Case{SDL_SCANCODE_RETURN, "Enter"},
           Case{SDL_SCANCODE_KP_ENTER, "Enter"},
           Case{SDL_SCANCODE_ESCAPE, "Escape"},
           Case{SDL_SCANCODE_TAB, "Tab"},
           Case{SDL_SCANCODE_BACKSPACE, "Backspace"},
           Case{SDL_SCANCODE_UP, "Up"},
           Case{SDL_SCANCODE_DOWN, "Down"},
           Case{SDL_SCANCODE_LEFT, "Left"},
           Case{SDL_SCANCODE_RIGHT, "Right"},
           Case{SDL_SCANCODE_HOME, "Home"},
           Case{SDL_SCANCODE_END, "End"},
           Case{SDL_SCANCODE_PAGEUP, "PgUp"},
           Case{SDL_SCANCODE_PAGEDOWN, "PgDn"},
           Case{SDL_SCANCODE_INSERT, "Insert"},
           Case{SDL_SCANCODE_DELETE, "Delete"},
           Case{SDL_SCANCODE_F1, "F1"},
           Case{SDL_SCANCODE_F10, "F10"},
           Case{SDL_SCANCODE_F11, "F11"},
           Case{SDL_SCANCODE_F12, "F12"},
       }) {
    const PcKey key = PcKeyOf(c.code);
    for (KeyModifiers mods : {kPlain, kShift, kCtrl, kAlt}) {
      // Some combinations have no code, Ctrl-1 for one; then both lookups have to come back empty
      // to compare equal.
      const auto named = BiosKeyByName(c.name, mods);
      // A key that types reports its layout's character; give it the US one.
      const std::uint8_t typed =
          key.typing == KeyTyping::kNone || mods.ctrl || mods.alt || !named ? 0 : named->character;
      EXPECT_EQ(BiosKeyByScan(key.scan, mods, typed), named)
          << c.name << " shift " << mods.shift << " ctrl " << mods.ctrl << " alt " << mods.alt;
    }
  }
}

TEST(SdlKeys, ModifiersAndUnknownKeysTypeNothing) {
  for (SDL_Scancode code : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL,
                            SDL_SCANCODE_RALT, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_NUMLOCKCLEAR}) {
    const PcKey key = PcKeyOf(code);
    // A modifier has a scan code of its own yet makes no keystroke, unlike the two keys below,
    // which get scan code 0.
    EXPECT_NE(key.scan, 0) << code;
    EXPECT_EQ(key.typing, KeyTyping::kNone) << code;
    EXPECT_FALSE(BiosKeyByScan(key.scan, kPlain, 0)) << code;
  }
  EXPECT_EQ(PcKeyOf(SDL_SCANCODE_APPLICATION).scan, 0);
  EXPECT_EQ(PcKeyOf(SDL_SCANCODE_UNKNOWN).scan, 0);
}

TEST(SdlKeys, ModifierStateIsTheShiftStateByte) {
  namespace shift = platform::shift;
  struct Case {
    std::uint16_t mod;
    bool insert;
    std::uint8_t state;
  };
  // Left and right Shift have a bit each, while both Ctrl keys together give a single one.
  // Insert's state comes in as a separate argument, not in the modifier mask.
  for (const Case& c : {
           Case{KMOD_NONE, false, 0},
           Case{KMOD_RSHIFT, false, shift::kRightShift},
           Case{KMOD_LSHIFT, false, shift::kLeftShift},
           Case{KMOD_LCTRL | KMOD_RCTRL, false, shift::kCtrl},
           Case{KMOD_RALT, false, shift::kAlt},
           Case{KMOD_MODE, false, 0},  // AltGr types; it is not Alt
           Case{KMOD_SCROLL | KMOD_NUM | KMOD_CAPS, false,
                shift::kScrollLock | shift::kNumLock | shift::kCapsLock},
           Case{KMOD_NONE, true, shift::kInsert},
       }) {
    EXPECT_EQ(ShiftStateOf(c.mod, c.insert), c.state) << std::hex << c.mod;
  }
  // One key of a pair is enough: right Shift alone sets shift and left Alt alone sets alt.
  const KeyModifiers mods = ModifiersOf(KMOD_RSHIFT | KMOD_LALT);
  EXPECT_TRUE(mods.shift);
  EXPECT_FALSE(mods.ctrl);
  EXPECT_TRUE(mods.alt);
  EXPECT_FALSE(ModifiersOf(KMOD_MODE).alt);
}

}  // namespace
}  // namespace tesseral::hosts

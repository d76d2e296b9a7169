/*
 * Checks the lookups that turn a key into a BIOS keystroke, a character code paired with a scan
 * code. One lookup goes by key name and modifiers, one by typed character, and one by physical
 * scan code together with the character the layout gives. All of them return an optional, and an
 * empty one means that the key produces no keystroke. The name lookup is driven by a table that
 * holds at most one modifier a row, while combined modifiers and refused names have tests of their
 * own.
 */
#include "tesseral/hosts/common/bios_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace tesseral::hosts {
namespace {

using platform::KeyStroke;

// The expected keystroke is written as character, then scan code. The character is 0 for keys that
// are known by their scan code alone, such as the arrows.
struct NamedKey {
  std::string name;
  KeyModifiers mods;
  KeyStroke expected;
};

// The values are positional: shift, ctrl, alt. Reordering the members of KeyModifiers would
// silently change what these constants mean.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCtrl{false, true, false};
constexpr KeyModifiers kAlt{false, false, true};

TEST(BiosKeys, NamesGiveTheCodesOfTheKeyboardService) {
  // Alt clears the character, and Ctrl turns a letter into its place in the alphabet, so z gives
  // 26. Function keys run in sequence under a modifier: Alt-F1 is 0x68, so Alt-F4 is 0x68 + 3 =
  // 107. F11 and F12 lie outside those runs. The last rows show that the case of a longer name
  // does not matter.
  const NamedKey cases[] = {
      {"a", kNone, {'a', 0x1E}},    {"A", kNone, {'A', 0x1E}},       {"7", kNone, {'7', 0x08}},
      {"=", kNone, {'=', 0x0D}},    {"+", kNone, {'+', 0x0D}},       {"-", kNone, {'-', 0x0C}},
      {"Enter", kNone, {13, 0x1C}}, {"Escape", kNone, {27, 0x01}},   {"Space", kNone, {32, 0x39}},
      {"Tab", kNone, {9, 0x0F}},    {"Backspace", kNone, {8, 0x0E}}, {"Up", kNone, {0, 0x48}},
      {"Down", kNone, {0, 0x50}},   {"Left", kNone, {0, 0x4B}},      {"Right", kNone, {0, 0x4D}},
      {"Home", kNone, {0, 0x47}},   {"End", kNone, {0, 0x4F}},       {"PgUp", kNone, {0, 0x49}},
      {"PgDn", kNone, {0, 0x51}},   {"Insert", kNone, {0, 0x52}},    {"Delete", kNone, {0, 0x53}},
      {"F1", kNone, {0, 0x3B}},     {"F10", kNone, {0, 0x44}},       {"F11", kNone, {0, 0x85}},
      {"F12", kNone, {0, 0x86}},    {"F1", kShift, {0, 0x54}},       {"F10", kShift, {0, 0x5D}},
      {"F1", kCtrl, {0, 0x5E}},     {"F10", kCtrl, {0, 0x67}},       {"F1", kAlt, {0, 0x68}},
      {"F4", kAlt, {0, 107}},       {"F10", kAlt, {0, 0x71}},        {"F11", kShift, {0, 0x87}},
      {"F12", kShift, {0, 0x88}},   {"F11", kCtrl, {0, 0x89}},       {"F12", kCtrl, {0, 0x8A}},
      {"F11", kAlt, {0, 0x8B}},     {"F12", kAlt, {0, 0x8C}},        {"X", kAlt, {0, 45}},
      {"x", kAlt, {0, 45}},         {"A", kAlt, {0, 0x1E}},          {"B", kAlt, {0, 0x30}},
      {"C", kAlt, {0, 0x2E}},       {"M", kAlt, {0, 0x32}},          {"1", kAlt, {0, 0x78}},
      {"9", kAlt, {0, 0x80}},       {"0", kAlt, {0, 0x81}},          {"A", kCtrl, {1, 0x1E}},
      {"z", kCtrl, {26, 0x2C}},     {"Tab", kShift, {0, 0x0F}},      {"Left", kCtrl, {0, 0x73}},
      {"Right", kCtrl, {0, 0x74}},  {"End", kCtrl, {0, 0x75}},       {"PgDn", kCtrl, {0, 0x76}},
      {"Home", kCtrl, {0, 0x77}},   {"PgUp", kCtrl, {0, 0x84}},      {"a", kShift, {'A', 0x1E}},
      {"=", kShift, {'+', 0x0D}},   {"enter", kNone, {13, 0x1C}},    {"f4", kAlt, {0, 107}},
  };
  for (const NamedKey& c : cases) {
    const auto key = BiosKeyByName(c.name, c.mods);
    // Stops the test here, because the next line dereferences the optional.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(*key, c.expected) << c.name << " shift " << c.mods.shift << " ctrl " << c.mods.ctrl
                                << " alt " << c.mods.alt;
  }
}

TEST(BiosKeys, AltWinsOverCtrlAndCtrlOverShift) {
  // F1 would give 0x54 with Shift and 0x5E with Ctrl, so 0x68 can only come from Alt.
  EXPECT_EQ(BiosKeyByName("F1", {true, true, true}), (KeyStroke{0, 0x68}));
  EXPECT_EQ(BiosKeyByName("a", {true, true, false}), (KeyStroke{1, 0x1E}));
}

TEST(BiosKeys, UnknownNamesAndSilentCombinationsGiveNothing) {
  // A tab and a space are characters that can be typed, but as names they must be spelled out as
  // Tab and Space.
  for (const char* name : {"", "Foo", "F13", "Shift", "é", "\t", " ", "AA"}) {
    EXPECT_FALSE(IsBiosKeyName(name)) << name;
    EXPECT_FALSE(BiosKeyByName(name, kNone).has_value()) << name;
  }
  // A known name does not promise a keystroke: the name check ignores modifiers, so the optional
  // still has to be tested.
  EXPECT_TRUE(IsBiosKeyName("1"));
  EXPECT_FALSE(BiosKeyByName("1", kCtrl).has_value()) << "the BIOS ignores Ctrl-1";
  EXPECT_FALSE(BiosKeyByName("=", kCtrl).has_value());
}

TEST(BiosKeys, TypedCharactersTakeTheirKeys) {
  EXPECT_EQ(BiosKeyForCharacter('a'), (KeyStroke{'a', 0x1E}));
  EXPECT_EQ(BiosKeyForCharacter('Q'), (KeyStroke{'Q', 0x10}));
  // A shifted character reports the scan code of the key it sits on, here the 1 key.
  EXPECT_EQ(BiosKeyForCharacter('!'), (KeyStroke{'!', 0x02}));
  EXPECT_EQ(BiosKeyForCharacter(' '), (KeyStroke{' ', 0x39}));
  // Code 9 is also Ctrl-I, but the Tab key is the one reported.
  EXPECT_EQ(BiosKeyForCharacter('\t'), (KeyStroke{9, 0x0F}));
  EXPECT_EQ(BiosKeyForCharacter(1), (KeyStroke{1, 0x1E})) << "Ctrl-A";
  EXPECT_EQ(BiosKeyForCharacter(0xE9), (KeyStroke{0xE9, 0})) << "Alt and the keypad";
  // Zero marks a keystroke without a character, so it cannot be typed as one.
  EXPECT_FALSE(BiosKeyForCharacter(0).has_value());
}

TEST(BiosKeys, PhysicalKeysReportTheLayoutsCharacterOrTheTable) {
  // The layout's character wins without Ctrl or Alt (an AZERTY 'a' sits on the Q key).
  EXPECT_EQ(BiosKeyByScan(0x10, kNone, 'a'), (KeyStroke{'a', 0x10}));
  // With Alt the layout's character is dropped and the table decides.
  EXPECT_EQ(BiosKeyByScan(0x10, kAlt, 'a'), (KeyStroke{0, 0x10}));
  EXPECT_EQ(BiosKeyByScan(0x2D, kAlt, 0), (KeyStroke{0, 45}));
  EXPECT_EQ(BiosKeyByScan(0x3E, kAlt, 0), (KeyStroke{0, 107}));
  // The code reported can differ from the key's own scan code: 0x57 goes in and 0x85 comes out.
  EXPECT_EQ(BiosKeyByScan(0x57, kNone, 0), (KeyStroke{0, 0x85})) << "F11";
  EXPECT_EQ(BiosKeyByScan(0x02, kAlt, 0), (KeyStroke{0, 0x78}));
  // Ctrl changes Enter's character from 13 to 10 and leaves the scan code alone.
  EXPECT_EQ(BiosKeyByScan(0x1C, kCtrl, 0), (KeyStroke{10, 0x1C}));
  EXPECT_EQ(BiosKeyByScan(0x4A, kNone, '-'), (KeyStroke{'-', 0x4A})) << "keypad minus";
  EXPECT_FALSE(BiosKeyByScan(0x2A, kShift, 0).has_value()) << "left Shift alone";
  EXPECT_FALSE(BiosKeyByScan(0x02, kCtrl, 0).has_value()) << "Ctrl-1";
}

}  // namespace
}  // namespace tesseral::hosts

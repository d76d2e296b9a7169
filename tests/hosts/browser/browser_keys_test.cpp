/*
 * Checks the four functions that put a browser's key events into PC terms: physical key names
 * become scan codes, typed characters become code page bytes, modifier flags become a shift state,
 * and some keys are left to the browser. The tests pass plain values and share no state, so they
 * need no page.
 */
#include "tesseral/hosts/browser/browser_keys.h"

#include <gtest/gtest.h>

#include "tesseral/platform/keyboard.h"

namespace tesseral::hosts {
namespace {

TEST(PcKeyOfCode, PhysicalKeysHaveThePcScanCodes) {
  struct Case {
    const char* code;
    std::uint8_t scan;
    KeyTyping typing;
  };
  // ArrowUp and Numpad8 share scan code 0x48, so only the typing value tells them apart.
  for (const Case& c : {
           Case{"Escape", 0x01, KeyTyping::kNone},
           Case{"KeyA", 0x1E, KeyTyping::kText},
           Case{"KeyX", 0x2D, KeyTyping::kText},
           Case{"Digit0", 0x0B, KeyTyping::kText},
           Case{"Enter", 0x1C, KeyTyping::kNone},
           Case{"NumpadEnter", 0x1C, KeyTyping::kNone},  // as its plain twin
           Case{"ArrowUp", 0x48, KeyTyping::kNone},
           Case{"Numpad8", 0x48, KeyTyping::kNumLock},
           Case{"PageDown", 0x51, KeyTyping::kNone},
           Case{"F10", 0x44, KeyTyping::kNone},
           Case{"F11", 0x57, KeyTyping::kNone},
           Case{"AltRight", 0x38, KeyTyping::kNone},
           Case{"IntlBackslash", 0x56, KeyTyping::kText},
       }) {
    const PcKey key = PcKeyOfCode(c.code);
    EXPECT_EQ(key.scan, c.scan) << c.code;
    EXPECT_EQ(key.typing, c.typing) << c.code;
  }
  // Keys a PC keyboard lacks, and names that are no key.
  for (const char* code : {"MetaLeft", "ContextMenu", "AudioVolumeUp", "", "keya"}) {
    // Scan code 0 stands for no key. The lower-case "keya" shows that names must match in case.
    EXPECT_EQ(PcKeyOfCode(code).scan, 0) << code;
  }
}

TEST(TypedByKey, OnlyCharactersAreText) {
  using Codes = std::vector<std::uint8_t>;
  EXPECT_EQ(TypedByKey("a"), Codes{'a'});
  EXPECT_EQ(TypedByKey("A"), Codes{'A'});
  EXPECT_EQ(TypedByKey(" "), Codes{' '});
  // Two UTF-8 bytes make one character here and give one code, so text cannot be recognised by a
  // length of one byte.
  EXPECT_EQ(TypedByKey("\xC3\xA9"), Codes{0x82});  // é from a dead key and e
  for (const char* name : {"Enter", "Shift", "Dead", "F1", "ArrowUp", "Unidentified", ""}) {
    EXPECT_TRUE(TypedByKey(name).empty()) << name;
  }
  EXPECT_TRUE(TypedByKey("\xE2\x82\xAC").empty());  // the euro sign is not in the code page
}

TEST(ShiftStateOf, EveryModifierHasItsBit) {
  namespace shift = platform::shift;
  EXPECT_EQ(ShiftStateOf({}, false), 0);
  PageModifiers all{true, true, true, true, true, true, true};
  // The seven flags and the second argument make eight inputs, which together must fill all eight
  // bits.
  EXPECT_EQ(ShiftStateOf(all, true), 0xFF);
  PageModifiers left;
  left.leftShift = true;
  EXPECT_EQ(ShiftStateOf(left, false), shift::kLeftShift);
  PageModifiers altCaps;
  altCaps.alt = true;
  altCaps.capsLock = true;
  EXPECT_EQ(ShiftStateOf(altCaps, true), shift::kAlt | shift::kCapsLock | shift::kInsert);
}

TEST(IsBrowserKey, FullScreenAndClosingStayWithTheBrowser) {
  // KeyW and F4 belong to the browser only when the second argument is true, while F11 does so
  // even without it.
  EXPECT_TRUE(IsBrowserKey("F11", false));
  EXPECT_TRUE(IsBrowserKey("KeyW", true));
  EXPECT_TRUE(IsBrowserKey("F4", true));
  EXPECT_FALSE(IsBrowserKey("KeyW", false));  // a plain w is the program's
  EXPECT_FALSE(IsBrowserKey("F4", false));
  EXPECT_FALSE(IsBrowserKey("KeyX", true));
  EXPECT_FALSE(IsBrowserKey("F10", false));
  EXPECT_FALSE(IsBrowserKey("Escape", false));
}

}  // namespace
}  // namespace tesseral::hosts

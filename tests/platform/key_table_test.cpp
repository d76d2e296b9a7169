// The one key table: what its lookups rely on (one key a scan code, a place, a name, a
// character), and the names made from it against the codes the keyboard service gives.
#include "tesseral/platform/key_table.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "tesseral/widgets/key_codes.h"

namespace tesseral::platform {
namespace {

std::string Lower(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// A scan code, a place (usage and code) and a script name each lead to one key, so that the
// lookups that take the first row find the only one.
TEST(KeyTable, EachScanPlaceAndNameIsOneKey) {
  std::set<std::uint8_t> scans;
  std::set<int> usages;
  std::map<std::string_view, std::uint8_t> codes;
  std::set<std::string> names;
  for (const KeyRow& row : kKeyTable) {
    EXPECT_NE(row.scan, 0) << row.code;
    EXPECT_TRUE(usages.insert(row.usage).second) << "usage " << row.usage << " twice";
    const auto [at, isNew] = codes.emplace(row.code, row.scan);
    EXPECT_EQ(at->second, row.scan) << row.code << " at two scan codes";
    if (row.plain == 0) continue;
    EXPECT_TRUE(scans.insert(row.scan).second) << "scan " << int{row.scan} << " has two keys";
    if (!row.script.empty()) {
      EXPECT_TRUE(names.insert(Lower(row.script)).second) << row.script << " twice";
    }
  }
  // A place without codes of its own reports those of a key with its scan code, or is a
  // modifier or a lock that reports nothing.
  for (const KeyRow& row : kKeyTable) {
    if (row.plain != 0 || row.typing == KeyTyping::kNone) continue;
    EXPECT_TRUE(scans.count(row.scan) || row.code == "IntlBackslash") << row.code;
  }
}

// Every printable character is typed by one named key, on its plain or its shifted side.
TEST(KeyTable, EveryPrintableCharacterHasOneKey) {
  for (int c = 0x20; c < 0x7F; ++c) {
    int keys = 0;
    for (const KeyRow& row : kKeyTable) {
      if (row.plain == 0 || row.script.empty()) continue;
      if ((row.plain & 0xFF) == c || (row.shifted & 0xFF) == c) ++keys;
    }
    EXPECT_EQ(keys, 1) << "character " << c;
  }
}

// The names of keys:: and keystroke:: against the codes the keyboard service gives.
TEST(KeyTable, NamesHaveTheServicesCodes) {
  struct Case {
    const char* name;
    std::int16_t code;
    KeyStroke stroke;
    std::int16_t expected;
    KeyStroke expectedStroke;
  };
  const Case cases[] = {
      {"Insert", keys::kInsert, keystroke::kInsert, -82, {0, 0x52}},
      {"F2", keys::kF2, keystroke::kF2, -60, {0, 0x3C}},
      {"Alt-N", keys::kAltN, keystroke::kAltN, -49, {0, 0x31}},
      {"Ctrl-Left", keys::kCtrlLeft, keystroke::kCtrlLeft, -115, {0, 0x73}},
      {"Shift-F1", keys::kShiftF1, keystroke::kShiftF1, -84, {0, 0x54}},
      {"Alt-F12", keys::kAltF12, keystroke::kAltF12, -140, {0, 0x8C}},
      {"a", keys::kA, keystroke::kA, 'a', {'a', 0x1E}},
      {"A", keys::kShiftA, keystroke::kShiftA, 'A', {'A', 0x1E}},
      {"Ctrl-A", keys::kCtrlA, keystroke::kCtrlA, 1, {1, 0x1E}},
      {"Alt-1", keys::kAlt1, keystroke::kAlt1, -120, {0, 0x78}},
      {"!", keys::kShift1, keystroke::kShift1, '!', {'!', 0x02}},
      {"Ctrl-2", keys::kCtrl2, keystroke::kCtrl2, -3, {0, 0x03}},
      {"Shift-Tab", keys::kShiftTab, keystroke::kShiftTab, -15, {0, 0x0F}},
      {"Ctrl-Backspace", keys::kCtrlBackspace, keystroke::kCtrlBackspace, 127, {127, 0x0E}},
      {"keypad *", keys::kKeypadStar, keystroke::kKeypadStar, '*', {'*', 0x37}},
      {"Shift-keypad 5", keys::kShiftKeypad5, keystroke::kShiftKeypad5, '5', {'5', 0x4C}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, c.expected) << c.name;
    EXPECT_EQ(c.stroke, c.expectedStroke) << c.name;
  }
  EXPECT_EQ(scan::kF11, 0x57);
  EXPECT_EQ(scan::kHome, 0x47);
  EXPECT_EQ(keys::AltLetter('n'), keys::kAltN);
}

}  // namespace
}  // namespace tesseral::platform

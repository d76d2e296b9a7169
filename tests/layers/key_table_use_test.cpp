// Key codes come from the one key table (src/tesseral/platform/key_table.h) and the names
// made from it (keys::, platform::keystroke::, platform::scan::): no file of src/, apps/,
// examples/ or tests/ writes a key's code by hand. What counts as a code written by hand:
// - a keystroke of literal numbers: KeyStroke{9, 0x0F}, a constant KeyStroke kTab{9, 0x0F},
//   std::vector<KeyStroke>{{0, 0x2D}}, or Key({'a', 0x1E}) given to the input;
// - a constant k... of a negative code from -2 to -255: kInsert = -82;
// - case -72:, and a negative code from -2 to -255 on a line that speaks of keys: key == -72,
//   std::vector<int>{'a', -71} of the keys a program heard.
// A stroke with scan code 0 (a character no key types) is a character, not a key. Text in
// strings and comments is not code.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The table itself, and the tests that check the codes it holds and the names made from it
// against the keyboard service's (their expected values must not come from the table).
constexpr std::string_view kAllowed[] = {
    "src/tesseral/platform/key_table.h",
    "tests/platform/key_table_test.cpp",
    "tests/hosts/common/bios_keys_test.cpp",
    "tests/layers/key_table_use_test.cpp",
};

// The line without its comment and with every string emptied; character literals stay.
std::string CodeOf(std::string_view line) {
  std::string code;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
    const bool digitSeparator =
        c == '\'' && i > 0 && std::isalnum(static_cast<unsigned char>(line[i - 1]));
    if ((c == '"' || c == '\'') && !digitSeparator) {
      std::size_t end = i + 1;
      while (end < line.size() && line[end] != c) end += line[end] == '\\' ? 2 : 1;
      if (c == '\'')
        code.append(line.substr(i, end + 1 - i));
      else
        code += "\"\"";
      i = end;
      continue;
    }
    code += c;
  }
  return code;
}

// Why the line writes a key code by hand, or "" when it does not.
std::string HandWrittenKey(std::string_view line) {
  const std::string code = CodeOf(line);
  // A character or number, then a scan code that is not 0.
  static const std::string kPair =
      R"(\{\s*('(?:[^'\\]|\\.)+'|0[xX][0-9A-Fa-f]+|\d+)\s*,\s*(0[xX]0*[1-9A-Fa-f][0-9A-Fa-f]*|[1-9]\d*)\s*\})";
  static const std::regex kStroke("KeyStroke[^;]*" + kPair);
  static const std::regex kInput(
      R"(\bKey\s*\(\s*\{[^{}]*,\s*(0[xX]0*[1-9A-Fa-f][0-9A-Fa-f]*|[1-9]\d*)\s*\}\s*\))");
  static const std::regex kNamedCode(R"(\bk[A-Z]\w*\s*=\s*-\s*(\d+)\s*;)");
  static const std::regex kKeyWord("key", std::regex::icase);
  static const std::regex kNegative(R"((^|[^\w.])-(\d+)\b)");
  if (std::regex_search(code, kStroke)) return "a keystroke of literal codes";
  if (std::regex_search(code, kInput)) return "input of a literal keystroke";
  static const std::regex kCase(R"(\bcase\s+-\s*(\d+)\s*:)");
  const auto isCode = [](const std::string& digits) {
    const int value = std::stoi(digits);
    return value >= 2 && value <= 255;
  };
  std::smatch m;
  if (std::regex_search(code, m, kNamedCode) && isCode(m[1].str())) {
    return "a constant of a negative key code";
  }
  if (std::regex_search(code, m, kCase) && isCode(m[1].str()))
    return "a case of a negative key code";
  if (std::regex_search(code, kKeyWord)) {
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kNegative);
         it != std::sregex_iterator(); ++it) {
      if (isCode((*it)[2].str())) return "a negative key code beside a key";
    }
  }
  return "";
}

TEST(KeyTableUse, ThePatternsTellKeyCodesFromOrdinaryNumbers) {
  struct Case {
    std::string_view line;
    bool handWritten;
  };
  const Case cases[] = {
      {"constexpr KeyStroke kTab{9, 0x0F};", true},
      {"h.Input().Key(platform::KeyStroke{'x', 0x2D});", true},
      {"EXPECT_EQ(keys, (std::vector<KeyStroke>{{0, 0x2D}}));", true},
      {"inline constexpr KeyStroke kAltF4{0, 107};", true},
      {"queue.Key({'a', 0x1E});", true},
      {"queue.Key({static_cast<std::uint8_t>('a' + i), 0x1E});", true},
      {"constexpr std::int16_t kInsert = -82;", true},
      {"if (key == -72) Up();", true},
      {"case -60:  // the key F2", true},
      {"EXPECT_EQ(keys, (std::vector<int>{'a', -71, 'q'}));", true},
      {"for (char c : text) Key(KeyStroke{static_cast<std::uint8_t>(c), 0});", false},
      {"Key(KeyStroke{0xE0, kUp.scan});", false},
      {"EXPECT_EQ(keys, (std::vector<KeyStroke>{{0x82, 0}, keystroke::kA}));", false},
      {"queue.Key({static_cast<std::uint8_t>('a' + i % 26), scan::kA});", false},
      {"constexpr int kNoKey = -1;", false},
      {"grow = -4;", false},
      {"queue.Motion(30, -10);", false},
      {"{-10, 100, 700, 100, Row(100, 0, 639)},", false},
      {"EXPECT_TRUE(ShowsText(h, \"-48    \", kStatusX, kKeyLineY, 10, 0));", false},
      {"if (key == keys::kInsert) Add();  // Insert is -82", false},
      {"for (int i = 0; i < 10'000; ++i) queue.Key(keystroke::kA);", false},
      {"{0x01, {0x00, 0x7E, 0x81, 0xA5}},", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!HandWrittenKey(c.line).empty(), c.handWritten) << c.line;
  }
}

TEST(KeyTableUse, NoKeyCodeIsWrittenOutsideTheTable) {
  const fs::path top(TESSERAL_SOURCE_DIR);
  int files = 0;
  for (std::string_view tree : {"src", "apps", "examples", "tests"}) {
    for (const auto& entry : fs::recursive_directory_iterator(top / tree)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), top).generic_string();
      bool allowed = false;
      for (std::string_view a : kAllowed) allowed = allowed || file == a;
      if (allowed) continue;
      ++files;
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        const std::string why = HandWrittenKey(text);
        EXPECT_TRUE(why.empty()) << file << ":" << line << ": " << why
                                 << " (name it from the key table): " << text;
      }
    }
  }
  EXPECT_GT(files, 0) << "no sources found under " << TESSERAL_SOURCE_DIR;
}

}  // namespace

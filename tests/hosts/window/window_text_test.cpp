#include "tesseral/hosts/window/window_text.h"

#include <gtest/gtest.h>

namespace tesseral::hosts {
namespace {

using Codes = std::vector<std::uint8_t>;

TEST(CodePageFromUtf8, TypedTextBecomesCodePage437) {
  struct Case {
    const char* text;
    Codes codes;
  };
  for (const Case& c : {
           Case{"a", {'a'}}, Case{"~", {'~'}}, Case{"\xC3\xA9", {0x82}},  // é
           Case{"\xC3\x9F", {0xE1}},                                      // ß
           Case{"\xC2\xA3", {0x9C}},                                      // £
           Case{"\xE2\x96\x88", {0xDB}},                                  // full block
           Case{"\xC2\xA0", {0xFF}},                                      // no-break space
           Case{"\xC3\xBC"
                "b",
                {0x81, 'b'}},  // ü, then b
           Case{"a\xE2\x82\xAC"
                "b",
                {'a', 'b'}},              // the euro sign is not in the code page
           Case{"\xF0\x9F\x98\x80", {}},  // nor is an emoji
           Case{"\t\r\x7F", {}},          // control codes are keys, not text
           Case{"\xC3", {}},              // cut short
           Case{"\xA9x", {'x'}},          // a stray continuation byte
       }) {
    EXPECT_EQ(CodePageFromUtf8(c.text), c.codes) << c.text;
  }
}

TEST(Utf8FromCodePage, PrintedLinesShowAsUnicode) {
  EXPECT_EQ(Utf8FromCodePage("vpos  0"), "vpos  0");
  EXPECT_EQ(Utf8FromCodePage("\x82\xDB\xFF"), "\xC3\xA9\xE2\x96\x88\xC2\xA0");  // é, block, nbsp
  // Every upper-half character comes back from its UTF-8 as itself.
  for (int code = 0x80; code <= 0xFF; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(CodePageFromUtf8(Utf8FromCodePage(one)), Codes{static_cast<std::uint8_t>(code)})
        << code;
  }
}

}  // namespace
}  // namespace tesseral::hosts

#include "demo/about_box.h"

#include <gtest/gtest.h>

#include <string>

#include "demo/demo_session.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/text_wrap.h"

namespace tesseral::demo {
namespace {

using namespace testing;  // the demo session and its checks

const std::string kDivider = "=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=";

// The text's layout in the About box's 32-character rows: 33 lines, the dividers alone on
// lines 11 and 23, and each paragraph opening with an indent of exactly 4 blanks.
TEST(AboutText, WrapsIntoThreeIndentedParagraphsBetweenTwoDividers) {
  const std::string text = AboutText();
  ASSERT_EQ(text.size(), 972u);
  const LineTable lines = WrapText(text, 32);
  ASSERT_EQ(lines.LineCount(), 33);
  for (int k = 1; k <= 33; ++k) {
    const std::string_view line = LineText(lines, text, k);
    SCOPED_TRACE(::testing::Message() << "line " << k << " |" << line << "|");
    if (k == 11 || k == 23) {
      EXPECT_EQ(line, kDivider);
      continue;
    }
    EXPECT_EQ(line.find("=-="), std::string_view::npos);
    const bool opensParagraph = k == 1 || k == 12 || k == 24;
    EXPECT_EQ(line.substr(0, 5).find_first_not_of(' '), opensParagraph ? 4u : 0u);
  }
}

TEST(AboutText, IsJoinedFromTwentyPiecesAroundTheExactDividers) {
  const auto& pieces = AboutPieces();
  std::string joined;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    SCOPED_TRACE(p);
    EXPECT_GE(pieces[p].size(), 38u);
    EXPECT_LE(pieces[p].size(), 57u);
    // Every piece but the one that ends inside the second divider ends with a blank.
    EXPECT_EQ(pieces[p].back() == ' ', p != 13);
    joined += pieces[p];
  }
  EXPECT_EQ(joined, AboutText());
  EXPECT_EQ(pieces[6], std::string(6, ' ').append(kDivider).append(5, ' '));
  EXPECT_EQ(pieces[13].substr(pieces[13].size() - 15), std::string(" ").append(kDivider, 0, 14));
  EXPECT_EQ(pieces[14].substr(0, 22), kDivider.substr(14) + "     ");
  EXPECT_EQ(joined.substr(0, 5).find_first_not_of(' '), 4u);
}

// The text rows of the box: 11 rows of 32 cells from (9, 118), 12 pixels apart, in 11 on 1.
bool RowShows(const hosts::MemoryHost& h, int row, std::string_view line) {
  std::string cells(line);
  cells.resize(32, ' ');
  return ShowsText(h, cells, 9, 118 + 12 * row, 11, 1);
}

TEST(AboutBox, OpensOnTheFirstLinesAndEndShowsTheLastEleven) {
  const std::string text = AboutText();
  const LineTable lines = WrapText(text, 32);
  DemoSession s;
  s.Polls(2).Goto(400, 420).Key(key::kAltA).Polls(3).Then([&](hosts::MemoryHost& h) {
    for (int r = 0; r < 11; ++r) EXPECT_TRUE(RowShows(h, r, LineText(lines, text, 1 + r))) << r;
    EXPECT_TRUE(ShowsText(h, "The Textbox is a very simple object.", 305, 55, 12, 8));
    EXPECT_TRUE(ShowsText(h, "   Right click bar", 305, 313, 13, 8));
  });
  s.Key(key::kEnd).Polls(2).Then([&](hosts::MemoryHost& h) {
    for (int r = 0; r < 11; ++r) EXPECT_TRUE(RowShows(h, r, LineText(lines, text, 23 + r))) << r;
    EXPECT_TRUE(RowShows(h, 0, kDivider));
  });
  s.Key(key::kEscape).Polls(2).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Current().buttons[125].kind, 0);
    EXPECT_TRUE(RectIs(h, 298, 50, 610, 330, 0)) << "the panel is wiped";
    EXPECT_TRUE(RectIs(h, 5, 100, 280, 252, 0)) << "and the text box";
  });
  s.Run();
}

// The panel is always green outside and blue inside; the text box takes the user's scheme,
// which is in force again afterwards. Escape at once leaves both areas in BackColor.
TEST(AboutBox, PanelSchemesAreFixedAndTheTextBoxUsesTheUsersScheme) {
  DemoSession s;
  // " Red" from the box schemes, then a new background (colour 1) and the About item.
  s.Polls(2).Click(38, 25).Polls(2).Key(key::kAltB).Polls(3);
  for (int down = 0; down < 3; ++down) s.Key(key::kDown).Polls(2);
  s.Key(key::kEnter).Polls(3).Key(key::kEnter).Polls(3);
  s.Key(key::kAltC).Polls(3).Key(key::kDown).Polls(2).Key(key::kEnter).Polls(3);
  s.Goto(620, 400).Key(key::kAltA).Polls(3).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Widgets().SchemeName, "r");
    EXPECT_EQ(Pixel(h, 298, 50), 10) << "raised in green: light top left";
    EXPECT_EQ(Pixel(h, 610, 330), 2) << "dark bottom right";
    EXPECT_EQ(Pixel(h, 301, 128), 1) << "sunken in blue: dark top left inside";
    EXPECT_EQ(Pixel(h, 607, 327), 9) << "light bottom right inside";
    EXPECT_EQ(Pixel(h, 6, 200), 4) << "the text box sunken in red";
    EXPECT_EQ(Pixel(h, 5, 100), 7);
  });
  s.Key(key::kEscape).Polls(2).Then([](hosts::MemoryHost& h) {
    EXPECT_EQ(Current().drawing.LightColor, 12);
    EXPECT_EQ(Current().drawing.DarkColor, 4);
    EXPECT_TRUE(RectIs(h, 298, 50, 610, 330, 1));
    EXPECT_TRUE(RectIs(h, 5, 100, 280, 252, 1));
    EXPECT_TRUE(testing::MenuItemPressed(h, 25)) << "About stays selected";
  });
  s.Run();
}

}  // namespace
}  // namespace tesseral::demo

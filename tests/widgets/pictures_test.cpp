/*
 * Checks pictures kept as strings with one letter for each pixel, row after row, where a letter's
 * low four bits are its colour. A typical drawing test paints a plain background, puts a rectangle
 * and a name into a widget record, draws by record number and reads the screen back, so untouched
 * pixels can be told from painted ones. The record's label leads to the letters through
 * PictureData, both for built-in pictures and for those added with AddPicture.
 */
#include "tesseral/widgets/pictures.h"

#include <string>

#include "support/toolkit_fixture.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/widgets/btns.h"

namespace tesseral {
namespace {

using testing::ToolkitTest;

class PicturesTest : public ToolkitTest {
 protected:
  // An entry named and placed at (x, y) with the given size.
  void Place(int i, int x, int y, int width, int height, std::string_view name) {
    // Both corners belong to the rectangle, hence the - 1: x 31 with width 16 ends at x2 46. One
    // column more would shift the rows after the first, because the rectangle's width decides
    // where rows break.
    SetBtn(Wrap16(i), Wrap16(x), Wrap16(y), Wrap16(x + width - 1), Wrap16(y + height - 1), 0, 0,
           name);
  }

  // True when the rectangle at (x, y) shows the letters row after row, `width` a row.
  bool Shows(int x, int y, int width, std::string_view letters) const {
    // Letter k belongs in column k % width of row k / width: with width 7, letter 9 is column 2 of
    // row 1. An empty string passes without a look at the screen, so the expected picture must be
    // known to exist.
    for (std::size_t k = 0; k < letters.size(); ++k) {
      const int px = x + static_cast<int>(k) % width, py = y + static_cast<int>(k) / width;
      if (Pixel(px, py) != (static_cast<std::uint8_t>(letters[k]) & 15)) return false;
    }
    return true;
  }
};

TEST(PictureData, EveryPictureIsExactlyItsSize) {
  struct Case {
    const char* name;
    std::size_t length;
  };
  // Each length is width times height, which leaves no room for line ends or a header between the
  // letters.
  for (Case c : {Case{"~colorcontrol", 29 * 29},
                 {"~menu", 16 * 13},
                 {"~scrollup", 7 * 8},
                 {"~scrolldown", 7 * 8},
                 {"~redex", 10 * 12},
                 {"~circledemo", 8 * 8},
                 {"~squaredemo", 8 * 8}}) {
    EXPECT_EQ(PictureData(c.name).size(), c.length) << c.name;
  }
}

TEST(PictureData, OnlyExactNamesAreFound) {
  for (const char* name : {"~", "", "~Menu", " ~menu", "~menu ", "menu", "~menu~", "~MENU"}) {
    EXPECT_EQ(PictureData(name), "") << '"' << name << '"';
  }
}

TEST(PictureData, TheColourGridHasEveryColourInItsCell) {
  const std::string grid = PictureData("~colorcontrol");
  // The test stops here on a wrong size, because colour() below indexes the string without a check
  // of its own.
  ASSERT_EQ(grid.size(), 841u);
  auto colour = [&](int col, int row) {
    return grid[static_cast<std::size_t>(row * 29 + col)] & 15;
  };
  for (int k = 0; k < 16; ++k) {
    // Cells are 6 columns by 4 rows, with one border line between them. Colour 6, for example, has
    // k / 4 = 1 and k % 4 = 2, so it fills rows 14..17 and columns 15..20.
    for (int row = 9 + 5 * (k / 4); row <= 12 + 5 * (k / 4); ++row) {
      for (int col = 1 + 7 * (k % 4); col <= 6 + 7 * (k % 4); ++col) {
        EXPECT_EQ(colour(col, row), k) << "colour " << k << " at " << col << "," << row;
      }
    }
  }
  // The borders between cells alternate white and black, white where column + row is even.
  for (int line : {0, 7, 14, 21, 28}) {
    // One loop serves both directions: i is the row along a vertical border and the column along a
    // horizontal one. The border column 14 pairs with the border row 8 + 5 * 2 = 18.
    for (int i = 8; i <= 28; ++i) {
      EXPECT_EQ(colour(line, i), (line + i) % 2 == 0 ? 15 : 0) << "column " << line << " row " << i;
      const int row = 8 + 5 * (line / 7), col = i;
      EXPECT_EQ(colour(col, row), (col + row) % 2 == 0 ? 15 : 0)
          << "row " << row << " column " << col;
    }
  }
}

TEST(PictureData, TheDownArrowIsTheUpArrowTurnedOver) {
  const std::string up = PictureData("~scrollup"), down = PictureData("~scrolldown");
  for (int row = 0; row < 8; ++row) {
    // The arrow itself lies in rows 2..5, so 2 swaps with 5 and 3 with 4. The two rows above and
    // below it are the same in both pictures.
    const int mirrored = (row >= 2 && row <= 5) ? 7 - row : row;
    EXPECT_EQ(down.substr(static_cast<std::size_t>(row * 7), 7),
              up.substr(static_cast<std::size_t>(mirrored * 7), 7))
        << "row " << row;
  }
}

TEST_F(PicturesTest, DrawPicturesDrawsNamedEntriesPaddedWithBlanks) {
  FillRect(0, 0, 100, 100, 9);
  Place(4, 31, 19, 16, 13, "~menu");
  Place(5, 60, 19, 16, 13, " ~menu");
  Place(6, 60, 40, 16, 13, "~Menu");
  Place(7, 60, 60, 16, 13, "~nothing");
  DrawPictures(1, 7);
  EXPECT_TRUE(Shows(31, 19, 16, PictureData("~menu")));
  // This one rectangle covers entries 5, 6 and 7 and the gaps between them, rows 19..72.
  EXPECT_TRUE(RectIs(60, 19, 75, 72, 9)) << "names that are not in the catalogue draw nothing";
  EXPECT_TRUE(RectIs(30, 19, 30, 31, 9) && RectIs(47, 19, 47, 31, 9)) << "only the rectangle";
}

TEST_F(PicturesTest, DrawPicturesLeavesOtherEntriesAndTheRangeEdgesAlone) {
  FillRect(0, 0, 200, 100, 3);
  Place(1, 0, 0, 7, 8, "~scrollup");      // before the range
  Place(2, 10, 0, 7, 8, "~scrolldown");   // in the range
  Place(3, 20, 0, 60, 20, " About");      // a text button in the range
  Place(4, 100, 0, 8, 8, "~circledemo");  // after the range
  DrawPictures(2, 3);
  EXPECT_TRUE(RectIs(0, 0, 6, 7, 3));
  EXPECT_TRUE(Shows(10, 0, 7, PictureData("~scrolldown")));
  EXPECT_TRUE(RectIs(20, 0, 79, 19, 3)) << "the text button keeps what it showed";
  EXPECT_TRUE(RectIs(100, 0, 107, 7, 3));
  DrawPictures(4, 2);
  EXPECT_TRUE(RectIs(100, 0, 107, 7, 3)) << "first above last draws nothing";
  // With 32767 as the last index, a 16-bit counter could never pass the end, so the call must also
  // return.
  DrawPictures(-32768, 32767);  // every record, once; the others are skipped
  EXPECT_TRUE(Shows(0, 0, 7, PictureData("~scrollup")));
  EXPECT_TRUE(Shows(100, 0, 8, PictureData("~circledemo")));
}

TEST_F(PicturesTest, AnEntryNeverNamedDrawsNothing) {
  FillRect(0, 0, 50, 50, 5);
  // The corners are written straight into the record, since SetBtn would also set a label. The
  // entry then has a size, and its missing name is what must stop the drawing.
  WidgetRecord().Btns[9].x2 = 20;
  WidgetRecord().Btns[9].y2 = 20;  // its text is 32 code-0 characters
  DrawPictures(9, 9);
  EXPECT_TRUE(RectIs(0, 0, 50, 50, 5));
}

TEST_F(PicturesTest, TheTextBoxPicturesAreDrawnUnderAHiddenCursor) {
  FillRect(0, 0, 639, 479, 6);
  Place(123, 200, 200, 7, 8, "~scrolldown");
  Place(124, 200, 180, 7, 8, "~scrollup");
  Place(125, 197, 160, 10, 12, "~redex");
  SetCursorShape(10, 10, 0, 0, ArrowPicture);
  MoveCursor(198, 178);  // over the up arrow
  DrawPictures(123, 125);
  HideCursor();
  // Had a picture been drawn under the shown cursor, hiding it would bring back the old
  // screen over part of the picture.
  EXPECT_TRUE(Shows(200, 200, 7, PictureData("~scrolldown")));
  EXPECT_TRUE(Shows(200, 180, 7, PictureData("~scrollup")));
  EXPECT_TRUE(Shows(197, 160, 10, PictureData("~redex")));
  // Colour 0 is painted like the others and is not see-through: the background 6 has to be gone
  // from the picture's top two rows.
  EXPECT_TRUE(RectIs(197, 160, 206, 161, 0)) << "the blank margin paints black";
}

TEST_F(PicturesTest, TheRectangleDecidesWhereRowsEnd) {
  const std::string up = PictureData("~scrollup");
  SetBtn(10, 50, 50, 55, 59, 0, 0, "~scrollup");  // one column narrower, two rows taller
  FillRect(40, 40, 70, 70, 2);
  DrawPictureBtn(10, up);
  EXPECT_TRUE(Shows(50, 50, 6, up)) << "the letters run on, six to a row";
  // The rectangle has 6 * 10 = 60 pixels for 56 letters. Nine rows use 54 and two more letters
  // reach column 51, so (52, 59) is the first pixel without a letter.
  EXPECT_EQ(Pixel(52, 59), 2) << "the picture runs out before the rectangle does";
}

TEST_F(PicturesTest, DrawPictureBtnIgnoresEntriesOutsideTheRecords) {
  for (int i : {-1, 152, 32767}) {
    DrawPictureBtn(Wrap16(i), PictureData("~redex"));
    DrawKeyedBtn(Wrap16(i), "o", PictureData("~redex"));
  }
  EXPECT_TRUE(LitPixels().empty());
}

TEST_F(PicturesTest, DrawKeyedBtnLeavesTheKeyLetterUntouched) {
  const std::string up = PictureData("~scrollup");
  Place(12, 300, 300, 7, 8, "~scrollup");
  FillRect(300, 300, 306, 307, 12);
  // Just the first letter of the key counts, so an 'a' or a 'k' in the picture would still be
  // drawn. The background 12 differs from 'o' & 15, which is 15, so a painted key letter would
  // show.
  DrawKeyedBtn(12, "oak", up);
  for (int k = 0; k < 56; ++k) {
    const int x = 300 + k % 7, y = 300 + k / 7;
    const int expected = up[static_cast<std::size_t>(k)] == 'o' ? 12 : (up[k] & 15);
    EXPECT_EQ(Pixel(x, y), expected) << x << "," << y;
  }
  FillRect(300, 300, 306, 307, 12);
  DrawKeyedBtn(12, "", up);
  EXPECT_TRUE(RectIs(300, 300, 306, 307, 12)) << "an empty key draws nothing";
}

TEST_F(PicturesTest, DrawKeyedBtnLeavesTheCursorToTheCaller) {
  FillRect(0, 0, 100, 100, 4);
  SetCursorShape(10, 10, 0, 0, ArrowPicture);
  MoveCursor(50, 50);
  // A hide and show around the drawing would fill this store afresh with the picture's pixels, so
  // comparing it before and after reveals such a pair.
  const auto saved = toolkit.cursor.saveUnder;
  Place(13, 48, 48, 8, 8, "~squaredemo");
  DrawKeyedBtn(13, "~", PictureData("~squaredemo"));
  EXPECT_EQ(toolkit.cursor.saveUnder, saved) << "no hide or show";
  EXPECT_TRUE(Shows(48, 48, 8, PictureData("~squaredemo"))) << "drawn over the cursor";
}

// A 3 x 2 picture of a program's own: a red top row over a blue one.
constexpr std::string_view kFlag = "dddaaa";

TEST_F(PicturesTest, AProgramsOwnPictureIsPlacedAndDrawnLikeTheCatalogues) {
  ASSERT_TRUE(AddPicture("~flag", 3, 2, kFlag));
  EXPECT_EQ(PictureData("~flag"), kFlag);
  // Success is -1 and refusal 0. The far corner comes from the picture's size: 40 + 3 - 1 = 42 and
  // 50 + 2 - 1 = 51.
  EXPECT_EQ(PlacePicture(5, 40, 50, "~flag"), -1);
  const BtnRec& rec = toolkit.widgets.Btns[5];
  EXPECT_EQ(rec.x1, 40);
  EXPECT_EQ(rec.y1, 50);
  EXPECT_EQ(rec.x2, 42) << "the rectangle has the picture's size";
  EXPECT_EQ(rec.y2, 51);
  EXPECT_EQ(PlacePicture(6, 60, 50, "~menu"), -1) << "a built-in one is placed the same way";
  DrawPictures(5, 6);
  EXPECT_TRUE(Shows(40, 50, 3, kFlag));
  EXPECT_TRUE(Shows(60, 50, 16, PictureData("~menu")));

  ASSERT_TRUE(AddPicture("~flag", 2, 1, "nn")) << "the program's own is replaced";
  EXPECT_EQ(PictureData("~flag"), "nn");
}

TEST_F(PicturesTest, PicturesThatCouldNotBeDrawnAreRefused) {
  struct Case {
    const char* why;
    std::string_view name;
    int width, height;
    std::string_view letters;
  };
  // Each row breaks one rule and keeps the others where it can. The zero and negative sizes are
  // chosen so that width * height still equals the number of letters (0 * 2 = 0, -3 * -2 = 6), so
  // comparing the product alone would let them through.
  const Case cases[] = {
      {"no ~ in the name", "flag", 3, 2, kFlag},
      {"a built-in name", "~menu", 3, 2, kFlag},
      {"a trailing blank, which a record's label never keeps", "~flag ", 3, 2, kFlag},
      {"longer than a label", "~a-name-of-thirty-three-letters!!", 3, 2, kFlag},
      {"too few letters", "~flag", 3, 3, kFlag},
      {"too many letters", "~flag", 2, 2, kFlag},
      {"no width", "~flag", 0, 2, ""},
      {"a negative size", "~flag", -3, -2, kFlag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(AddPicture(c.name, Wrap16(c.width), Wrap16(c.height), c.letters));
  }
  EXPECT_TRUE(toolkit.widgets.ownPictures.empty());
  EXPECT_EQ(PictureData("~menu").size(), 208u) << "the catalogue keeps its own";
  // The record gets known contents first, so that a refused placement which still wrote a corner
  // would be noticed.
  SetBtn(7, 1, 1, 2, 2, 9, 9, "kept");
  EXPECT_EQ(PlacePicture(7, 10, 10, "~flag"), 0) << "an unknown name places nothing";
  EXPECT_EQ(toolkit.widgets.Btns[7].x1, 1);
  EXPECT_EQ(PlacePicture(152, 10, 10, "~menu"), 0);
}

}  // namespace
}  // namespace tesseral

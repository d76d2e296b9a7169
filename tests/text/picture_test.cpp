/*
 * Checks how DrawPicture and DrawPictureKeyed turn a string into pixels, one character per pixel,
 * row by row, with both corners inside the rectangle. SetUp first paints the top left 31 by 31
 * pixels in colour 9, so a pixel the picture left alone reads 9. The tests then draw over that
 * patch and read the screen back.
 */
#include "tesseral/text/picture.h"

#include "support/pixel_checks.h"
#include "support/toolkit_fixture.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"

namespace tesseral {
namespace {

using testing::ExpectPixels;
using testing::ToolkitTest;

class PictureTest : public ToolkitTest {
 protected:
  void SetUp() override { FillRect(0, 0, 30, 30, 9); }
};

TEST_F(PictureTest, CharactersArePixelsRowByRowInTheirColours) {
  DrawPicture(10, 10, 12, 11, "abcdef");
  ExpectPixels(host.Vga(), {
                               {10, 10, 1},
                               {11, 10, 2},
                               {12, 10, 3},
                               {10, 11, 4},
                               {11, 11, 5},
                               {12, 11, 6},
                               {13, 10, 9},  // beyond the rectangle
                           });
}

TEST_F(PictureTest, ColourLetters) {
  struct Case {
    const char* picture;
    int first, second;
  };
  // The colour is the low four bits of the character code: ' is 0x27 and gives 7, o is 0x6F and
  // gives 15, and 0xF3 gives 3.
  for (Case c : {Case{"p ", 0, 0}, {"'o", 7, 15}, {"AO", 1, 15}, {"09", 0, 9}, {"\xF3P", 3, 0}}) {
    DrawPicture(0, 0, 1, 0, c.picture);
    EXPECT_EQ(Pixel(0, 0), c.first) << c.picture;
    EXPECT_EQ(Pixel(1, 0), c.second) << c.picture;
  }
}

TEST_F(PictureTest, TheKeyLetterIsTransparentAndComparedAsACharacter) {
  DrawPictureKeyed(0, 0, 2, 0, 'o', "aob");
  ExpectPixels(host.Vga(), {{0, 0, 1}, {1, 0, 9}, {2, 0, 2}});
  DrawPictureKeyed(0, 1, 1, 1, 'o', "Oo");
  EXPECT_EQ(Pixel(0, 1), 15) << "O has o's colour but is not the key";
  EXPECT_EQ(Pixel(1, 1), 9);
  DrawPictureKeyed(0, 2, 1, 2, 0x100 + 'o', "oa");
  EXPECT_EQ(Pixel(0, 2), 9) << "only the key's low 8 bits count";
}

TEST_F(PictureTest, OffScreenPixelsStillConsumeTheirCharacters) {
  DrawPicture(-1, 0, 1, 0, "abc");
  ExpectPixels(host.Vga(), {{0, 0, 2}, {1, 0, 3}});
  // Row -1 uses up "ab" unseen, row 0 gets "cd" and row 1 "ef", so (0, 0) shows c as 3 and (1, 1)
  // shows f as 6.
  DrawPicture(0, -1, 1, 1, "abcdef");
  ExpectPixels(host.Vga(), {{0, 0, 3}, {1, 1, 6}});
}

TEST_F(PictureTest, EmptyRectanglesDrawNothing) {
  // Logging starts after SetUp's fill, so the log can hold only what the two calls below write.
  host.Vga().SetPortLogging(true);
  DrawPicture(10, 10, 9, 10, "abc");
  DrawPictureKeyed(10, 10, 10, 9, 'o', "abc");
  EXPECT_TRUE(host.Vga().PortLog().empty());
  EXPECT_TRUE(RectIs(0, 0, 30, 30, 9));
}

TEST_F(PictureTest, AShortPictureDrawsAsFarAsItGoesAndLeavesTheRest) {
  DrawPicture(0, 0, 2, 1, "abcd");
  DrawPictureKeyed(0, 5, 2, 5, 'z', "a");
  ExpectPixels(host.Vga(), {{0, 0, 1}, {0, 1, 4}, {1, 1, 9}, {2, 1, 9}, {0, 5, 1}, {1, 5, 9}});
  DrawPicture(0, 10, 5, 10, "");
  EXPECT_TRUE(RectIs(0, 10, 5, 10, 9));
}

}  // namespace
}  // namespace tesseral

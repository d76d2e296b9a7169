/*
 * Checks the raised and sunken frames pixel by pixel, then the colour schemes behind their light
 * and dark edges. Setup paints a face on a blank screen, and the tests draw a frame over that same
 * square and walk its edges. The chosen scheme is state the box calls read, so it has to be set
 * before the box is drawn.
 */
#include "tesseral/gfx/bevels.h"

#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "support/toolkit_fixture.h"

namespace tesseral {
namespace {

using testing::ToolkitTest;

class BevelsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ClearScreen(0);
    // The frames cover the outer two pixels on each side, which leaves (12, 12) to (18, 18) of
    // this face to check.
    FillRect(10, 10, 20, 20, 3);  // a face that must survive inside the frame
  }
  void ExpectRow(int y, int x1, int x2, int colour) {
    for (int x = x1; x <= x2; ++x) EXPECT_EQ(Pixel(x, y), colour) << x << "," << y;
  }
  void ExpectColumn(int x, int y1, int y2, int colour) {
    for (int y = y1; y <= y2; ++y) EXPECT_EQ(Pixel(x, y), colour) << x << "," << y;
  }
};

TEST_F(BevelsTest, RaisedBoxHasLightTopLeftDarkBottomRightAndGreyOutlineInside) {
  RaisedBox(10, 10, 20, 20);
  ExpectRow(10, 10, 19, 15);
  EXPECT_EQ(Pixel(20, 10), 8);   // top-right corner dark
  ExpectColumn(10, 10, 20, 15);  // bottom-left corner light
  ExpectRow(20, 11, 20, 8);
  ExpectColumn(20, 11, 20, 8);
  ExpectRow(11, 11, 19, 7);
  ExpectRow(19, 11, 19, 7);
  ExpectColumn(11, 11, 19, 7);
  ExpectColumn(19, 11, 19, 7);
  EXPECT_TRUE(RectIs(12, 12, 18, 18, 3));
  EXPECT_EQ(Pixel(21, 21), 0);
}

TEST_F(BevelsTest, SunkenBoxHasGreyOutlineOutsideAndTheBevelInside) {
  SunkenBox(10, 10, 20, 20);
  ExpectRow(10, 10, 20, 7);
  ExpectRow(20, 10, 20, 7);
  ExpectColumn(10, 10, 20, 7);
  ExpectColumn(20, 10, 20, 7);
  ExpectRow(11, 11, 19, 8);
  ExpectColumn(11, 11, 19, 8);
  // Starts at 12 because the dark edges own the corners (19, 11) and (11, 19).
  ExpectColumn(19, 12, 19, 15);
  ExpectRow(19, 12, 19, 15);
  EXPECT_TRUE(RectIs(12, 12, 18, 18, 3));
}

TEST_F(BevelsTest, SchemesByFirstLetter) {
  struct Case {
    const char* name;
    int light, dark;
  };
  const Case cases[] = {
      {"red", 12, 4},     {"green", 10, 2},  {"white", 15, 8}, {"blue", 9, 1},  {"cyan", 11, 3},
      {"magenta", 13, 5}, {"yellow", 14, 6}, {"bogus", 9, 1},  {"black", 9, 1},
  };
  for (const Case& c : cases) {
    // Starts from a known scheme: "bogus" leaves 9 and 1, so without this a "black" that was
    // ignored would still pass.
    SetBoxColors("white");
    SetBoxColors(c.name);
    EXPECT_EQ(LightColor(), c.light) << c.name;
    EXPECT_EQ(DarkColor(), c.dark) << c.name;
    EXPECT_EQ(FrameColor(), 7) << c.name;
  }
}

TEST_F(BevelsTest, UnknownSchemeNamesChangeNothing) {
  SetBoxColors("green");
  // Matching is case-sensitive: "Blue" and "Red" leave green's 10 and 2 in place.
  for (const char* name : {"Blue", "Red", "x", ""}) {
    SetBoxColors(name);
    EXPECT_EQ(LightColor(), 10) << name;
    EXPECT_EQ(DarkColor(), 2) << name;
  }
}

TEST_F(BevelsTest, BoxesDrawnAfterASchemeChangeUseItsColours) {
  SetBoxColors("cyan");
  RaisedBox(10, 10, 20, 20);
  EXPECT_EQ(Pixel(10, 10), 11);
  EXPECT_EQ(Pixel(20, 20), 3);
  EXPECT_EQ(Pixel(11, 11), 7);
}

}  // namespace
}  // namespace tesseral

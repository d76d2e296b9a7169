#include "tesseral/gfx/bevels.h"

#include <vector>

#include "support/pixel_checks.h"
#include "support/toolkit_fixture.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"

namespace tesseral {
namespace {

using testing::ToolkitTest;

using testing::AreaIs;
using testing::ExpectAreas;
using testing::ExpectPixels;

class BevelsTest : public ToolkitTest {
 protected:
  void SetUp() override { Face(); }
  // A face that must survive inside the frame, on a clear screen.
  void Face() {
    ClearScreen(0);
    FillRect(10, 10, 20, 20, 3);
  }
};

// Each box's edges as rows and columns of a colour, the face inside kept, nothing outside.
TEST_F(BevelsTest, RaisedAndSunkenBoxesDrawTheirEdgesAroundTheFace) {
  struct Case {
    const char* what;
    void (*draw)(std::int16_t, std::int16_t, std::int16_t, std::int16_t);
    std::vector<AreaIs> areas;
  };
  const Case cases[] = {
      {"raised: light top-left, dark bottom-right, grey outline inside",
       RaisedBox,
       {
           {10, 10, 19, 10, 15},  // top
           {20, 10, 20, 10, 8},   // top-right corner dark
           {10, 10, 10, 20, 15},  // left, the bottom-left corner light
           {11, 20, 20, 20, 8},   // bottom
           {20, 11, 20, 20, 8},   // right
           {11, 11, 19, 11, 7},   // the grey outline
           {11, 19, 19, 19, 7},
           {11, 11, 11, 19, 7},
           {19, 11, 19, 19, 7},
           {12, 12, 18, 18, 3},  // the face
           {21, 21, 21, 21, 0},  // outside
       }},
      {"sunken: grey outline outside, the bevel inside",
       SunkenBox,
       {
           {10, 10, 20, 10, 7},  // the grey outline
           {10, 20, 20, 20, 7},
           {10, 10, 10, 20, 7},
           {20, 10, 20, 20, 7},
           {11, 11, 19, 11, 8},  // dark top and left inside it
           {11, 11, 11, 19, 8},
           {19, 12, 19, 19, 15},  // light right and bottom
           {12, 19, 19, 19, 15},
           {12, 12, 18, 18, 3},  // the face
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Face();
    c.draw(10, 10, 20, 20);
    ExpectAreas(host.Vga(), c.areas);
  }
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
  ExpectPixels(host.Vga(), {{10, 10, 11}, {20, 20, 3}, {11, 11, 7}});
}

}  // namespace
}  // namespace tesseral

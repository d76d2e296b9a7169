/*
 * Checks outlined and filled circles and ellipses by the set of pixels they light in colour 6.
 * Tiny radii are compared point by point, larger figures by bounding box, by chosen points or
 * against another drawing. Drawings add to what is on the screen, so tests that measure several
 * figures clear it in between.
 */
#include "tesseral/gfx/ellipses.h"

#include <algorithm>

#include "tesseral/gfx/pixels.h"
#include "support/toolkit_fixture.h"

namespace tesseral {
namespace {

using testing::PointSet;
using testing::ToolkitTest;

class EllipsesTest : public ToolkitTest {
 protected:
  struct Extent {
    int left, right, top, bottom;
    bool operator==(const Extent&) const = default;
  };
  Extent ExtentOf(const PointSet& s) {
    // Starts inside out, so the first point sets all four edges and an empty set matches no real
    // extent.
    Extent e{9999, -9999, 9999, -9999};
    for (auto [x, y] : s) {
      e.left = std::min(e.left, x), e.right = std::max(e.right, x);
      e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
    }
    return e;
  }
  PointSet Shifted(const PointSet& s, int dx, int dy) {
    PointSet out;
    for (auto [x, y] : s) out.insert({x + dx, y + dy});
    return out;
  }
};

TEST_F(EllipsesTest, SmallCirclesHaveExactlyThesePixels) {
  const PointSet ring2 = {{2, 0}, {-2, 0}, {2, 1},  {2, -1},  {-2, 1}, {-2, -1},
                          {1, 2}, {1, -2}, {-1, 2}, {-1, -2}, {0, 2},  {0, -2}};
  PointSet disc2 = ring2;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) disc2.insert({x, y});
  }
  struct Case {
    const char* what;
    // Only lambdas without captures convert to this pointer, so each spells out the centre (100,
    // 100), which must agree with the shift used in the comparison.
    void (*draw)();
    PointSet pixels;  // relative to (100, 100)
  };
  const Case cases[] = {
      {"outline r 0", [] { DrawCircle(100, 100, 0, 6); }, {{0, 0}}},
      {"fill r 0", [] { FillCircle(100, 100, 0, 6); }, {{0, 0}}},
      {"outline r 1", [] { DrawCircle(100, 100, 1, 6); }, {{0, -1}, {0, 0}, {0, 1}}},
      {"fill r 1", [] { FillCircle(100, 100, 1, 6); }, {{-1, 0}, {0, 0}, {1, 0}}},
      {"outline r 2", [] { DrawCircle(100, 100, 2, 6); }, ring2},
      {"fill r 2", [] { FillCircle(100, 100, 2, 6); }, disc2},
      {"negative r", [] { DrawCircle(100, 100, -1, 6); }, {}},
      {"negative r filled", [] { FillCircle(100, 100, -4, 6); }, {}},
  };
  for (const Case& c : cases) {
    ClearScreen(0);
    c.draw();
    EXPECT_EQ(PixelsOf(6), Shifted(c.pixels, 100, 100)) << c.what;
  }
}

TEST_F(EllipsesTest, StretchedShapesSpanTheirSemiAxes) {
  struct Case {
    bool filled;
    std::int16_t p, q;
    Extent extent;
  };
  // Outline and fill apply the factors to opposite axes: with 8 and 3 the outline spans 14 across
  // and 10 down from the centre, the fill 10 across and 14 down.
  const Case cases[] = {
      {false, 8, 3, {186, 214, 190, 210}},
      {true, 8, 3, {190, 210, 186, 214}},
      {false, 3, 8, {190, 210, 186, 214}},
      {true, 3, 8, {186, 214, 190, 210}},
  };
  for (const Case& c : cases) {
    ClearScreen(0);
    if (c.filled) {
      FillEllipse(200, 200, 10, 6, c.p, c.q);
    } else {
      DrawEllipse(200, 200, 10, 6, c.p, c.q);
    }
    EXPECT_EQ(ExtentOf(PixelsOf(6)), c.extent) << c.filled << " " << c.p << ":" << c.q;
  }
}

TEST_F(EllipsesTest, EqualFactorsDrawTheUnitCircle) {
  DrawEllipse(300, 200, 17, 6, 5, 5);
  const PointSet equal = PixelsOf(6);
  // Without this the second set would still hold the first drawing, and a missing circle would
  // pass.
  ClearScreen(0);
  DrawEllipse(300, 200, 17, 6, 1, 1);
  EXPECT_EQ(PixelsOf(6), equal);
}

TEST_F(EllipsesTest, ACircleAtTheCornerShowsOnlyItsLowerRightQuarter) {
  FillCircle(0, 0, 20, 6);
  const PointSet lit = PixelsOf(6);
  EXPECT_EQ(ExtentOf(lit), (Extent{0, 20, 0, 20}));
  // (14, 14) lies just inside the curve: 14 * 14 * 2 = 392, below 20 * 20 = 400.
  EXPECT_TRUE(lit.count({0, 20}) && lit.count({20, 0}) && lit.count({14, 14}));
}

TEST_F(EllipsesTest, FactorsOfZeroOrBelowDrawNothing) {
  for (auto [p, q] : {std::pair<std::int16_t, std::int16_t>{0, 3}, {3, 0}, {-2, 3}, {4, -1}}) {
    DrawEllipse(100, 100, 10, 6, p, q);
    FillEllipse(100, 100, 10, 6, p, q);
  }
  EXPECT_TRUE(LitPixels().empty());
}

TEST_F(EllipsesTest, RadiiWhoseProductsPassSixteenBitsStayOnTheirCurve) {
  // The top of a circle of radius 20,000 centred far below the screen: across 640 columns
  // the arc drops less than 3 rows, so every pixel lies in rows 240..243.
  DrawCircle(320, 20240, 20000, 6);
  // The top row is 20240 - 20000 = 240. At the left edge, 320 columns out, the arc has dropped
  // about 320 * 320 / 40000 = 2.56 rows, while the radius squared is 400,000,000, far above
  // 32,767.
  const PointSet lit = PixelsOf(6);
  EXPECT_TRUE(lit.count({320, 240}));
  const Extent e = ExtentOf(lit);
  EXPECT_EQ(e.left, 0);
  EXPECT_EQ(e.right, 639);
  EXPECT_GE(e.top, 240);
  EXPECT_LE(e.bottom, 243);
}

}  // namespace
}  // namespace tesseral

/*
 * Compares the pixels that the line, rectangle and square calls light in one colour with sets of
 * coordinates worked out beforehand. Row, Column, Box and Outline build the larger sets. The case
 * loops clear the screen before each draw, so pixels of one case cannot count in the next. One
 * test looks at the number of port writes instead of the pixels.
 */
#include "tesseral/gfx/lines.h"

#include "tesseral/gfx/pixels.h"
#include "support/toolkit_fixture.h"

namespace tesseral {
namespace {

using testing::PointSet;
using testing::ToolkitTest;

class LinesTest : public ToolkitTest {};

// Both ends are included and must be given in ascending order: Row(4, 2, 9) holds eight points,
// while x1 > x2 gives an empty set.
PointSet Row(int y, int x1, int x2) {
  PointSet s;
  for (int x = x1; x <= x2; ++x) s.insert({x, y});
  return s;
}

PointSet Column(int x, int y1, int y2) {
  PointSet s;
  for (int y = y1; y <= y2; ++y) s.insert({x, y});
  return s;
}

PointSet Box(int x1, int y1, int x2, int y2) {
  PointSet s;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) s.insert({x, y});
  }
  return s;
}

// The corners lie on both a row and a column, and the set keeps each once: Outline(7, 7, 10, 10)
// holds 4 + 4 + 2 + 2 = 12 points.
PointSet Outline(int x1, int y1, int x2, int y2) {
  PointSet s = Row(y1, x1, x2);
  s.merge(Row(y2, x1, x2));
  s.merge(Column(x1, y1, y2));
  s.merge(Column(x2, y1, y2));
  return s;
}

struct LineCase {
  int x1, y1, x2, y2;
  PointSet pixels;
};

TEST_F(LinesTest, DrawLineSetsExactlyTheseAxisAndBresenhamPixels) {
  // For (0, 0) to (5, 2) the error starts at 2 * 2 - 5 = -1 and runs -1, 3, -3, 1, -5, so y steps
  // after columns 1 and 3.
  const LineCase cases[] = {
      {3, 5, 3, 5, {{3, 5}}},
      {7, 9, 7, 2, Column(7, 2, 9)},
      {9, 4, 2, 4, Row(4, 2, 9)},
      {0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {0, 0, 1, 2, {{0, 0}, {1, 1}, {1, 2}}},
      // An error of exactly 0 takes the minor step, so the direction matters.
      {0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
      {2, 1, 0, 0, {{2, 1}, {1, 0}, {0, 0}}},
      {10, 20, 4, 23, {{10, 20}, {9, 21}, {8, 21}, {7, 22}, {6, 22}, {5, 23}, {4, 23}}},
      // Clipped at every edge.
      {-10, 100, 700, 100, Row(100, 0, 639)},
      {50, -5, 50, 600, Column(50, 0, 479)},
      {-2, -2, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
      {637, 477, 642, 482, {{637, 477}, {638, 478}, {639, 479}}},
  };
  for (const LineCase& c : cases) {
    ClearScreen(0);
    DrawLine(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1),
             static_cast<std::int16_t>(c.x2), static_cast<std::int16_t>(c.y2), 4);
    EXPECT_EQ(PixelsOf(4), c.pixels) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(LinesTest, LinesFarLongerThanTheScreenStayExact) {
  // Ends 65,535 apart: the error term needs more than 16 bits.
  DrawLine(-32768, -32768, 32767, 32767, 2);
  PointSet diagonal;
  // The visible part has x equal to y, so it ends with the last row, at (479, 479).
  for (int i = 0; i < 480; ++i) diagonal.insert({i, i});
  EXPECT_EQ(PixelsOf(2), diagonal);

  ClearScreen(0);
  // A slope of 1/2 across 40,000 columns: row y holds exactly two pixels from x = 2y.
  DrawLine(0, 0, 30000, 15000, 3);
  PointSet halfSlope;
  // The error starts at 2 * 15000 - 30000 = 0, which already takes the minor step, so x = 0, 1, 2,
  // 3 land on rows 0, 1, 1, 2.
  for (int x = 0; x < 640; ++x) halfSlope.insert({x, (x + 1) / 2});
  EXPECT_EQ(PixelsOf(3), halfSlope);
}

TEST_F(LinesTest, EachLineSelectsEachPlaneOnce) {
  host.Vga().SetPortLogging(true);
  DrawLine(0, 0, 100, 37, 9);
  EXPECT_EQ(host.Vga().PortLog().size(), 2u + 8u);
}

TEST_F(LinesTest, RectanglesAndSquares) {
  struct Case {
    const char* what;
    void (*draw)();
    PointSet pixels;
  };
  // A size is added to the corner, so size 4 spans five pixels and size 0 one. Outlines accept
  // corners in any order, while fills draw nothing when y runs backwards.
  const Case cases[] = {
      {"rect of one point", [] { DrawRect(10, 10, 10, 10, 5); }, {{10, 10}}},
      {"rect corners reversed", [] { DrawRect(20, 20, 10, 10, 5); }, Outline(10, 10, 20, 20)},
      {"fill with x reversed", [] { FillRect(10, 20, 5, 30, 5); }, Box(5, 20, 10, 30)},
      {"fill with y reversed", [] { FillRect(10, 30, 20, 20, 5); }, {}},
      {"square of size 0", [] { DrawSquare(10, 10, 0, 5); }, {{10, 10}}},
      {"square of size -3", [] { DrawSquare(10, 10, -3, 5); }, Outline(7, 7, 10, 10)},
      {"square of size 4", [] { DrawSquare(10, 10, 4, 5); }, Outline(10, 10, 14, 14)},
      {"filled square of size -3", [] { FillSquare(10, 10, -3, 5); }, {}},
      {"filled square of size 0", [] { FillSquare(10, 10, 0, 5); }, {{10, 10}}},
      {"filled square of size 3", [] { FillSquare(10, 10, 3, 5); }, Box(10, 10, 13, 13)},
      {"fill across the edges", [] { FillRect(630, 470, 700, 500, 5); }, Box(630, 470, 639, 479)},
  };
  for (const Case& c : cases) {
    ClearScreen(0);
    c.draw();
    EXPECT_EQ(PixelsOf(5), c.pixels) << c.what;
  }
}

}  // namespace
}  // namespace tesseral

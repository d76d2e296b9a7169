#include "tesseral/hosts/window/window_geometry.h"

#include <gtest/gtest.h>

namespace tesseral::hosts {
namespace {

TEST(WindowGeometry, FrameTakesTheLargestWholeScaleAndIsCentred) {
  struct Case {
    int width, height;
    Viewport view;
  };
  for (const Case& c : {
           Case{640, 480, {1, 0, 0}},
           Case{1280, 960, {2, 0, 0}},
           Case{1279, 960, {1, 319, 240}},   // one pixel short of scale 2
           Case{1920, 1080, {2, 320, 60}},   // letterboxed on both sides
           Case{3000, 1000, {2, 860, 20}},   // the height decides
           Case{300, 200, {1, -170, -140}},  // smaller than the frame: scale 1, cropped
           Case{0, 0, {1, -320, -240}},
       }) {
    EXPECT_EQ(FitFrame(c.width, c.height), c.view) << c.width << "x" << c.height;
  }
}

TEST(WindowGeometry, StartingScaleLeavesRoomForTheWindowFrame) {
  EXPECT_EQ(StartingScale(1366, 728), 1);
  EXPECT_EQ(StartingScale(1920, 1040), 2);  // a 1080-line desktop with a panel
  EXPECT_EQ(StartingScale(1920, 1000), 1);  // 960 lines and a title bar do not fit
  EXPECT_EQ(StartingScale(3840, 2120), 4);
  EXPECT_EQ(StartingScale(800, 600), 1);
  EXPECT_EQ(StartingScale(0, 0), 1);
}

TEST(WindowGeometry, FrameCoordinateCoversScaleWindowPixelsPerFramePixel) {
  // Scale 3 with the frame 10 pixels in: window 10..12 are frame 0, 7..9 frame -1.
  EXPECT_EQ(FrameCoordinate(10, 10, 3), 0);
  EXPECT_EQ(FrameCoordinate(12, 10, 3), 0);
  EXPECT_EQ(FrameCoordinate(13, 10, 3), 1);
  EXPECT_EQ(FrameCoordinate(9, 10, 3), -1);
  EXPECT_EQ(FrameCoordinate(7, 10, 3), -1);
  EXPECT_EQ(FrameCoordinate(6, 10, 3), -2);
  EXPECT_EQ(FrameCoordinate(5, 0, 0), 5) << "a scale below 1 counts as 1";
}

}  // namespace
}  // namespace tesseral::hosts

/*
 * Checks that SetMouseShape changes the cursor's picture, size and hot spot without leaving traces
 * of the old one. The fixture paints coloured stripes, ArrowAt puts a known arrow on them, and
 * ScreenShows then compares the whole screen with the picture expected. The hot spot is kept both
 * in the cursor's state and in the widgets' HotX and HotY, and the two must agree for clicks to
 * count at the same point.
 */
#include "tesseral/widgets/mouse_shapes.h"

#include <string_view>

#include "support/toolkit_fixture.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/widgets/btns.h"

namespace tesseral {
namespace {

using platform::MouseButton;
using testing::ToolkitTest;

struct Shape {
  int number;
  int width, height, hotX, hotY;
  std::string_view picture;
};

// Shape 1 is not listed because it also moves the cursor, so it has a test of its own.
const Shape kShapes[] = {
    {2, 11, 11, 5, 5, TargetPicture},
    {3, 10, 5, 0, 3, LittleArrowPicture},
    {4, 4, 7, 0, 3, CaratPicture},
};

class MouseShapesTest : public ToolkitTest {
 protected:
  // Stripes of colour 1..15 that every pixel of a cursor either covers or shows through.
  MouseShapesTest() {
    for (int x = 0; x < 640; ++x) VLine(Wrap16(x), 0, 479, Background(x));
  }
  // Column 0 gets 1, column 14 gets 15 and column 15 gets 1 again. Colour 0 never occurs, so a
  // pixel wiped to 0 is noticed.
  static std::int16_t Background(int x) { return Wrap16(1 + x % 15); }

  // The arrow shown with its corner at (x, y), as the program has it before a change.
  void ArrowAt(int x, int y) {
    SetCursorShape(10, 10, 0, 0, ArrowPicture);
    MoveCursor(Wrap16(x), Wrap16(y));
  }

  // True when the screen shows the picture at (x, y) over the stripes and nothing else.
  bool ScreenShows(int x, int y, int width, int height, std::string_view picture) const {
    for (int py = 0; py < 480; ++py) {
      for (int px = 0; px < 640; ++px) {
        // The pixel's place inside the picture, which is stored row by row. In a picture 11 wide,
        // row 2 and column 3 give letter 25.
        const int j = px - x, i = py - y;
        int expected = Background(px);
        if (j >= 0 && j < width && i >= 0 && i < height) {
          const char letter = picture[static_cast<std::size_t>(i * width + j)];
          // A blank is clear, and for other letters the low four bits are the colour: 'A' is 65,
          // which gives 1.
          if (letter != ' ') expected = letter & 15;
        }
        if (Pixel(px, py) != expected) return false;
      }
    }
    return true;
  }

  const CursorState& Cursor() const { return toolkit.cursor; }
};

TEST_F(MouseShapesTest, PicturesHaveTheirSizes) {
  for (const Shape& s : kShapes) {
    // ScreenShows reads width * height letters without checking the length, so the sizes must
    // match exactly.
    EXPECT_EQ(s.picture.size(), static_cast<std::size_t>(s.width * s.height)) << s.number;
  }
  EXPECT_EQ(TargetPicture.size(), 121u);
  EXPECT_EQ(LittleArrowPicture.size(), 50u);
  EXPECT_EQ(CaratPicture.size(), 28u);
}

TEST_F(MouseShapesTest, ShapesTwoToFourKeepThePlaceAndSetBothHotSpots) {
  for (const Shape& s : kShapes) {
    ArrowAt(200, 150);
    SetMouseShape(Wrap16(s.number));
    EXPECT_EQ(Cursor().width, s.width) << s.number;
    EXPECT_EQ(Cursor().height, s.height) << s.number;
    EXPECT_EQ(Cursor().hotX, s.hotX) << s.number;
    EXPECT_EQ(Cursor().hotY, s.hotY) << s.number;
    EXPECT_EQ(Widgets().HotX, s.hotX) << s.number;
    EXPECT_EQ(Widgets().HotY, s.hotY) << s.number;
    // The picture's corner stays where it was, not the hot spot, so the point that clicks moves
    // with the shape.
    EXPECT_EQ(Cursor().x, 200);
    EXPECT_EQ(Cursor().y, 150);
    // Blanks are clear: the stripes show through them, and no remains of the arrow stay.
    EXPECT_TRUE(ScreenShows(200, 150, s.width, s.height, s.picture)) << s.number;
    HideCursor();
  }
}

TEST_F(MouseShapesTest, ShapeOneIsTheArrowAtItsStartingPlace) {
  ArrowAt(400, 300);
  // Shape 3 sets a hot spot of (0, 3) first, so the zero in HotY below shows that it was really
  // reset.
  SetMouseShape(3);
  SetMouseShape(1);
  EXPECT_EQ(Cursor().x, 120);
  EXPECT_EQ(Cursor().y, 160);
  EXPECT_EQ(Cursor().hotX, 0);
  EXPECT_EQ(Cursor().hotY, 0);
  EXPECT_EQ(Widgets().HotX, 0);
  EXPECT_EQ(Widgets().HotY, 0);
  EXPECT_TRUE(ScreenShows(120, 160, 10, 10, ArrowPicture));
}

TEST_F(MouseShapesTest, GoingFromTheTargetToTheCaratLeavesNoRemains) {
  ArrowAt(300, 200);
  SetMouseShape(2);
  // The target is 11 by 11 and the carat only 4 by 7, so the new picture cannot cover what the old
  // one might leave.
  SetMouseShape(4);
  EXPECT_TRUE(ScreenShows(300, 200, 4, 7, CaratPicture));
  SetMouseShape(2);
  EXPECT_TRUE(ScreenShows(300, 200, 11, 11, TargetPicture));
}

TEST_F(MouseShapesTest, OtherNumbersLeaveTheCursorHiddenAndUnchanged) {
  for (int number : {0, 5, -1, -32768, 32767}) {
    ArrowAt(250, 250);
    SetMouseShape(2);
    SetMouseShape(Wrap16(number));
    // A picture of no size matches no pixel, so the stripes are expected on the whole screen.
    EXPECT_TRUE(ScreenShows(0, 0, 0, 0, "")) << number << ": hidden, the stripes everywhere";
    EXPECT_EQ(Cursor().width, 11) << number;
    EXPECT_EQ(Widgets().HotX, 5) << number;
    EXPECT_EQ(Widgets().HotY, 5) << number;
    ShowCursor();  // the caller's duty
    EXPECT_TRUE(ScreenShows(250, 250, 11, 11, TargetPicture)) << number;
    HideCursor();
  }
}

TEST_F(MouseShapesTest, ClicksCountAtTheNewHotSpot) {
  struct Case {
    int number;
    int hitX, hitY;  // the one pixel that is the hot spot, for a corner at (100, 100)
  };
  // The hot spot is added to the corner: shape 2 gives 100 + 5 both ways, and shapes 3 and 4 give
  // row 100 + 3. Shape 1 ignores the corner, because it moves to (120, 160).
  for (Case c : {Case{2, 105, 105}, {3, 100, 103}, {4, 100, 103}, {1, 120, 160}}) {
    ArrowAt(100, 100);
    SetMouseShape(Wrap16(c.number));
    DefineButton(9, 'p', Wrap16(c.hitX), Wrap16(c.hitY), Wrap16(c.hitX), Wrap16(c.hitY), 0, 0, "");
    const std::int16_t hit = PollButtons();
    EXPECT_EQ(hit, 9) << c.number;
    SetBtn(9, Wrap16(c.hitX), Wrap16(c.hitY), Wrap16(c.hitX), Wrap16(c.hitY), 0, 0, "");
    EXPECT_EQ(MouseInBtn(9), -1) << c.number << ": both layers test the same point";
    // One pixel to the right must already miss, so an error of a single pixel is found.
    SetBtn(9, Wrap16(c.hitX + 1), Wrap16(c.hitY), Wrap16(c.hitX + 1), Wrap16(c.hitY), 0, 0, "");
    EXPECT_EQ(MouseInBtn(9), 0) << c.number;
    DeleteButton(9);
    HideCursor();
  }
}

}  // namespace
}  // namespace tesseral

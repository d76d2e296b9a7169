/*
 * Exercises the mouse cursor against an emulated VGA screen and mouse driver, comparing pixels,
 * write counts and retrace counts. Showing saves the screen under the picture and then draws it.
 * Hiding puts the saved pixels back, so a test hides the cursor before it changes the shape or
 * moves it by hand. Polling reads how far the driver has strayed from its park at (64, 64), adds
 * that to the corner, clamps it, and redraws if the cursor moved.
 */
#include "tesseral/mouse/cursor.h"

#include <string>
#include <vector>

#include "support/toolkit_fixture.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/mouse/mouse_driver_calls.h"

namespace tesseral {
namespace {

using platform::MouseButton;
using testing::PointSet;
using testing::ToolkitTest;

class CursorTest : public ToolkitTest {
 protected:
  using Screen = std::vector<std::uint8_t>;

  // Every pixel a different-looking colour, so a misplaced restore cannot go unseen.
  void BusyBackground() {
    // The map mask selects one plane at a time, so the four planes get different bytes and a
    // pixel's four bits vary independently. The seed is fixed, so every call paints the same
    // background and failures repeat exactly.
    platform::VgaAdapter& vga = host.Vga();
    std::uint32_t seed = 12345;
    vga.OutPort(platform::kSequencerIndexPort, platform::kMapMaskIndex);
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      vga.OutPort(platform::kSequencerDataPort, static_cast<std::uint8_t>(1 << p));
      for (int offset = 0; offset < platform::kPlaneBytes; ++offset) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23 of the generator, since the low bits of such a sequence repeat after
        // very few steps.
        vga.WriteMemory(static_cast<std::uint16_t>(offset), static_cast<std::uint8_t>(seed >> 16));
      }
    }
  }

  Screen Snapshot() const {
    Screen s;
    s.reserve(platform::kScreenWidth * platform::kScreenHeight);
    for (int y = 0; y < platform::kScreenHeight; ++y) {
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        s.push_back(static_cast<std::uint8_t>(Pixel(x, y)));
      }
    }
    return s;
  }

  // Compares row by row and turns an index back into a point: 96200 gives x = 96200 % 640 = 200
  // and y = 96200 / 640 = 150. A pixel redrawn in its old colour does not count as changed.
  PointSet ChangedSince(const Screen& before) const {
    PointSet changed;
    const Screen now = Snapshot();
    for (int i = 0; i < static_cast<int>(now.size()); ++i) {
      if (now[i] != before[i])
        changed.insert({i % platform::kScreenWidth, i / platform::kScreenWidth});
    }
    return changed;
  }

  // The arrow shown with its corner at (x, y), as after start-up.
  void ShowArrowAt(int x, int y) {
    // The shape must be set before the move, because the move draws whatever shape is current.
    SetCursorShape(10, 10, 0, 0, ArrowPicture);
    MoveCursor(Wrap16(x), Wrap16(y));
  }

  std::int16_t Poll() { return PollMouse(px, py, pl, pr); }

  // What the arrow's letter at (j, i) looks like on the screen, or -1 where it is clear.
  static int ArrowColour(int j, int i) {
    // A letter's low four bits are its colour: 'h' is 0x68 and gives 8. Clear needs a value of its
    // own, -1, because 0 is a real colour, black.
    const char letter = ArrowPicture[static_cast<std::size_t>(i * 10 + j)];
    return letter == ' ' ? -1 : (letter & 15);
  }

  const CursorState& Cursor() const { return toolkit.cursor; }
  platform::MouseDriver& Driver() { return host.Mouse(); }

  // These start at -1, which no clamped position or button state can be, so a 0 after a poll shows
  // that the poll wrote it.
  std::int16_t px = -1, py = -1, pl = -1, pr = -1;
};

TEST_F(CursorTest, ShowDrawsTheLettersOverTheBackgroundAndHideRestoresItExactly) {
  BusyBackground();
  const Screen before = Snapshot();
  ShowArrowAt(200, 150);
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      const int colour = ArrowColour(j, i);
      const int under = before[static_cast<std::size_t>((150 + i) * 640 + 200 + j)];
      EXPECT_EQ(Pixel(200 + j, 150 + i), colour < 0 ? under : colour) << j << "," << i;
      // The save covers the whole rectangle, row by row, including the pixels under clear letters.
      EXPECT_EQ(Cursor().saveUnder[static_cast<std::size_t>(i * 10 + j)], under);
    }
  }
  // The loop above looks only inside the picture, so this one checks that nothing outside the 10
  // by 10 square was touched.
  for (auto [x, y] : ChangedSince(before)) {
    ASSERT_TRUE(x >= 200 && x < 210 && y >= 150 && y < 160) << x << "," << y;
  }
  HideCursor();
  EXPECT_TRUE(ChangedSince(before).empty());
}

TEST_F(CursorTest, AtTheEdgesOnlyThePixelsOnTheScreenAreDrawnAndRestored) {
  struct Case {
    int x, y;
    int columns, rows;  // of the picture on the screen
  };
  // A corner at x = 638 leaves 640 - 638 = 2 columns on the screen, and one at y = 478 leaves two
  // rows.
  for (Case c : {Case{638, 100, 2, 10}, {300, 478, 10, 2}, {638, 478, 2, 2}}) {
    BusyBackground();
    const Screen before = Snapshot();
    ShowArrowAt(c.x, c.y);
    PointSet expected;
    for (int i = 0; i < c.rows; ++i) {
      for (int j = 0; j < c.columns; ++j) {
        const int under = before[static_cast<std::size_t>((c.y + i) * 640 + c.x + j)];
        const int colour = ArrowColour(j, i);
        // A letter that happens to match the background leaves no difference to find, so it is
        // left out of the expected set.
        if (colour >= 0 && colour != under) expected.insert({c.x + j, c.y + i});
      }
    }
    EXPECT_EQ(ChangedSince(before), expected) << c.x << "," << c.y;
    // The save buffer keeps the picture's full width even when clipped. At x = 638, entry 2 is off
    // the screen while entry 10 is the first pixel of the second row.
    for (int k = 0; k < 100; ++k) {
      const int i = k / 10, j = k % 10;
      if (i >= c.rows || j >= c.columns) {
        EXPECT_EQ(Cursor().saveUnder[static_cast<std::size_t>(k)], 0) << "off the screen reads 0";
      }
    }
    HideCursor();
    EXPECT_TRUE(ChangedSince(before).empty()) << c.x << "," << c.y;
  }
}

TEST_F(CursorTest, APollWithoutMotionRedrawsNothingAndWaitsTwoRetraces) {
  ShowArrowAt(300, 200);
  // Counted after the arrow is up, so only writes made by the polls could raise it.
  const std::uint64_t writes = host.Vga().WriteCount();
  for (int poll = 1; poll <= 3; ++poll) {
    EXPECT_EQ(Poll(), 0);
    EXPECT_EQ(host.Frames(), 2u * poll);
    EXPECT_EQ(host.Vga().WriteCount(), writes);
    EXPECT_EQ(px, 300);
    EXPECT_EQ(py, 200);
    EXPECT_EQ(pl, 0);
    EXPECT_EQ(pr, 0);
  }
}

TEST_F(CursorTest, MotionMovesTheCursorAndClampsItsCornerDroppingTheExcess) {
  // The motion put into the driver, then the corner expected after the poll. The second step would
  // reach 705 and is cut to 638. The third then gives 628, not 638, so the 67 pixels cut off are
  // not remembered. In the step of 700 the driver stops at 639, so a read carries 639 - 64 = 575.
  struct Step {
    int dx, dy;
    int x, y;
  };
  // Each poll measures the driver from its park at (64, 64), and the driver stops at 0.
  const Step steps[] = {
      {5, -7, 305, 193},   {400, 0, 638, 193},   {-10, 0, 628, 193},
      {0, 400, 628, 478},  {0, -3, 628, 475},    {-100, 0, 564, 475},
      {0, -500, 564, 411}, {700, 700, 638, 478}, {-64, -64, 574, 414},
  };
  ShowArrowAt(300, 200);
  for (const Step& s : steps) {
    Driver().Move(s.dx, s.dy);
    Poll();
    EXPECT_EQ(px, s.x) << s.dx << "," << s.dy;
    EXPECT_EQ(py, s.y) << s.dx << "," << s.dy;
    EXPECT_EQ(Cursor().drawnX, s.x);
    EXPECT_EQ(Cursor().drawnY, s.y);
    EXPECT_EQ(Driver().X(), 64);
    EXPECT_EQ(Driver().Y(), 64);
  }
  // From (574, 414), at 64 pixels a read, the left edge takes nine polls and the top seven. The
  // remaining polls push against the corner and must leave it at 0.
  for (int poll = 0; poll < 12; ++poll) {
    Driver().Move(-64, -64);
    Poll();
  }
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
}

TEST_F(CursorTest, AMovedCursorIsRedrawnBetweenTheTwoRetracesAndLeavesNoTrace) {
  BusyBackground();
  const Screen before = Snapshot();
  ShowArrowAt(100, 100);
  std::vector<std::uint64_t> writesAtRetrace;
  // Records the write count as each retrace happens, which places the drawing before, between or
  // after the two.
  host.SetFrameHook([&](hosts::MemoryHost& h) { writesAtRetrace.push_back(h.Vga().WriteCount()); });
  const std::uint64_t start = host.Vga().WriteCount();
  Driver().Move(30, 20);
  Poll();
  ASSERT_EQ(writesAtRetrace.size(), 2u);
  EXPECT_EQ(writesAtRetrace[0], start) << "nothing is drawn before the first retrace";
  EXPECT_GT(writesAtRetrace[1], start) << "the redraw comes before the second";
  EXPECT_EQ(host.Vga().WriteCount(), writesAtRetrace[1]);
  EXPECT_EQ(Pixel(130, 120), 8);
  HideCursor();
  EXPECT_TRUE(ChangedSince(before).empty());
}

TEST_F(CursorTest, MotionDuringTheRedrawRetraceIsLostOnlyWhenTheCursorWasRedrawn) {
  ShowArrowAt(100, 100);
  // Motion arriving at the first retrace of a poll: the redraw's park discards it.
  host.SetFrameHook([](hosts::MemoryHost& h) {
    // A poll waits two retraces, so the odd frames are the first retrace of each poll. By then the
    // poll has already read the driver.
    if (h.Frames() % 2 == 1) h.Mouse().Move(3, 0);
  });
  Driver().Move(10, 0);
  Poll();
  EXPECT_EQ(px, 110);
  Poll();  // no motion read, so no redraw: the next poll gets the 3 pixels
  EXPECT_EQ(px, 110);
  host.SetFrameHook(nullptr);
  Poll();
  EXPECT_EQ(px, 113);
}

TEST_F(CursorTest, ButtonStatesAndTheButtonWord) {
  // The returned word is the left button plus twice the right, so both held give 3.
  struct Case {
    bool left, right;
    int leftDown, rightDown, word;
  };
  ShowArrowAt(10, 10);
  for (Case c : {Case{false, false, 0, 0, 0},
                 {true, false, 1, 0, 1},
                 {false, true, 0, 1, 2},
                 {true, true, 1, 1, 3}}) {
    Driver().SetButton(MouseButton::kLeft, c.left);
    Driver().SetButton(MouseButton::kRight, c.right);
    EXPECT_EQ(Poll(), c.word);
    EXPECT_EQ(pl, c.leftDown);
    EXPECT_EQ(pr, c.rightDown);
    EXPECT_EQ(Cursor().leftDown, c.leftDown);
    EXPECT_EQ(Cursor().rightDown, c.rightDown);
  }
}

TEST_F(CursorTest, MoveCursorDoesNotClampButTheNextPollDoes) {
  ShowArrowAt(50, 50);
  HideCursor();
  // The row is past the bottom, so nothing can show, yet the state keeps both numbers as given.
  MoveCursor(-5, 700);
  EXPECT_EQ(Cursor().x, -5);
  EXPECT_EQ(Cursor().y, 700);
  EXPECT_TRUE(LitPixels().empty()) << "the whole picture is off the screen";
  HideCursor();
  MoveCursor(-5, 470);
  EXPECT_EQ(Pixel(0, 470), 8) << "column 5 of the top row";
  EXPECT_EQ(Pixel(1, 470), 8);
  EXPECT_EQ(Pixel(2, 470), 6);
  // The driver has not moved, but clamping takes x from -5 to 0, and that change alone causes the
  // redraw.
  Poll();
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 470);
  EXPECT_EQ(Pixel(0, 470), 8);
  EXPECT_EQ(Pixel(7, 470), 6) << "redrawn with its corner at the left edge";
}

TEST_F(CursorTest, AFarOffCornerIsClampedNotWrappedAround) {
  ShowArrowAt(0, 0);
  HideCursor();
  // These corners are the limits of 16 bits. Added in 16 bits, 32767 + 300 would wrap to -32469
  // and clamp to the left edge, and -32768 - 50 would wrap to 32718 and clamp to the bottom.
  MoveCursor(32767, -32768);
  Driver().Move(300, -50);
  Poll();
  EXPECT_EQ(px, 638);
  EXPECT_EQ(py, 0);
}

TEST_F(CursorTest, DefaultCursorIsTheArrowAtX120Y160WhereverTheCursorWas) {
  ShowArrowAt(400, 300);
  HideCursor();
  // Differs from the arrow in size, hot spot and letters, so each of them has to be replaced for
  // the checks below to pass.
  SetCursorShape(3, 3, 1, 1, "aaaaaaaaa");
  DefaultCursor();
  EXPECT_EQ(Cursor().x, 120);
  EXPECT_EQ(Cursor().y, 160);
  EXPECT_EQ(Cursor().width, 10);
  EXPECT_EQ(Cursor().height, 10);
  EXPECT_EQ(Cursor().hotX, 0);
  EXPECT_EQ(Cursor().hotY, 0);
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      // A clear letter shows the black screen beneath, hence -1 is raised to 0.
      EXPECT_EQ(Pixel(120 + j, 160 + i), std::max(ArrowColour(j, i), 0)) << j << "," << i;
    }
  }
  EXPECT_EQ(LitPixels().size(), 54u) << "nothing but the arrow";
}

TEST_F(CursorTest, ANewShapeIsDrawnAndSavedAtItsFullSize) {
  BusyBackground();
  const Screen before = Snapshot();
  ShowArrowAt(300, 300);
  // Hiding has to come before the new shape, while the size still matches the pixels saved.
  HideCursor();
  SetCursorShape(32, 32, 4, 4, std::string(1024, 'l'));
  ShowCursor();
  // The picture spans 300 to 300 + 32 - 1 = 331, so the hot spot of (4, 4) does not shift where it
  // is drawn.
  EXPECT_TRUE(RectIs(300, 300, 331, 331, 12));
  HideCursor();
  EXPECT_TRUE(ChangedSince(before).empty());
  EXPECT_EQ(Cursor().hotX, 4);
  EXPECT_EQ(Cursor().hotY, 4);
}

TEST_F(CursorTest, SetCursorShapeParksTheDriverAndDrawsNothing) {
  Driver().Move(100, 100);
  const std::uint64_t writes = host.Vga().WriteCount();
  SetCursorShape(10, 10, 2, 3, ArrowPicture);
  EXPECT_EQ(Driver().X(), 64);
  EXPECT_EQ(Driver().Y(), 64);
  EXPECT_EQ(host.Vga().WriteCount(), writes);
}

TEST_F(CursorTest, AShapeTooLargeOrWithANegativeSideChangesNothing) {
  struct Case {
    int width, height;
  };
  SetCursorShape(10, 10, 2, 3, ArrowPicture);
  const CursorState kept = Cursor();
  // The area limit is 1024, and 33 x 32 is 1056. The product alone cannot decide: -5 x -5 is a
  // harmless-looking 25, and 32767 squared leaves 1 when cut to 16 bits.
  for (Case c : {Case{33, 32},
                 {1025, 1},
                 {-1, 10},
                 {10, -1},
                 {-5, -5},
                 {-32768, -1},
                 {32767, 32767},
                 {-1, 0}}) {
    // Takes the driver off its park, so that a refused shape that parked it anyway would be
    // noticed.
    Driver().Move(100, 100);
    SetCursorShape(Wrap16(c.width), Wrap16(c.height), 7, 7, std::string(2000, 'x'));
    EXPECT_EQ(Cursor().width, kept.width) << c.width << "x" << c.height;
    EXPECT_EQ(Cursor().height, kept.height);
    EXPECT_EQ(Cursor().hotX, kept.hotX);
    EXPECT_EQ(Cursor().hotY, kept.hotY);
    EXPECT_EQ(Cursor().picture, kept.picture);
    EXPECT_NE(Driver().X(), 64) << "the driver is not parked either";
  }
  ShowCursor();  // the kept arrow still draws and hides cleanly
  HideCursor();
  EXPECT_TRUE(LitPixels().empty());
}

TEST_F(CursorTest, LargestShapesThatFitAreTaken) {
  // The limit is on the area and not on either side, so 1024 x 1 fits and 0 x 5000 has no area at
  // all. The 1 x 1024 shape comes last because the drawing below uses it.
  for (auto [w, h] : {std::pair{32, 32}, {1024, 1}, {0, 5000}, {1, 1024}}) {
    SetCursorShape(Wrap16(w), Wrap16(h), 0, 0, std::string(1024, 'c'));
    EXPECT_EQ(Cursor().width, w);
    EXPECT_EQ(Cursor().height, h);
  }
  MoveCursor(600, 10);  // 1 x 1024 runs far past the bottom edge
  EXPECT_TRUE(RectIs(600, 10, 600, 479, 3));
  HideCursor();
  EXPECT_TRUE(LitPixels().empty());
}

TEST_F(CursorTest, AShortPictureIsClearWhereItHasNoLetters) {
  // Fills all eight cells first, so letters left over from this shape would light up after the
  // two-letter one replaces it.
  SetCursorShape(4, 2, 0, 0, "oooooooo");
  SetCursorShape(4, 2, 0, 0, "ab");
  MoveCursor(20, 20);
  EXPECT_EQ(LitPixels(), (PointSet{{20, 20}, {21, 20}}));
  EXPECT_EQ(Pixel(20, 20), 1);
  EXPECT_EQ(Pixel(21, 20), 2);
  HideCursor();
  SetCursorShape(2, 2, 0, 0, "");
  MoveCursor(20, 20);
  EXPECT_TRUE(LitPixels().empty());
}

TEST_F(CursorTest, ShowingTwiceSavesTheCursorItselfNothingKeepsAFlag) {
  // Colour 2 tells the two outcomes apart: had the first save survived the second show, hiding
  // would bring back 2 and not the arrow's 8.
  FillRect(0, 0, 50, 50, 2);
  ShowArrowAt(10, 10);
  ShowCursor();
  HideCursor();
  EXPECT_EQ(Pixel(10, 10), 8) << "the second show saved the arrow as the screen beneath";
  HideCursor();
  HideCursor();
  EXPECT_EQ(Pixel(10, 10), 8) << "hiding twice writes the same saved pixels again";
}

TEST_F(CursorTest, AShapeWrittenPastTheBuffersIntoTheStateDrawsNothing) {
  // Writes the state directly, past the size check in SetCursorShape. The 10000 pixels claimed
  // exceed the 1024 a shape may have, so drawing and hiding must each refuse the size themselves.
  toolkit.cursor.width = 100;
  toolkit.cursor.height = 100;
  toolkit.cursor.picture.fill('a');
  MoveCursor(10, 10);
  HideCursor();
  EXPECT_TRUE(LitPixels().empty());
}

TEST_F(CursorTest, TheStartStateHasAnEmptyShapeThatDrawsNothing) {
  const std::uint64_t writes = host.Vga().WriteCount();
  ShowCursor();
  HideCursor();
  // The position follows the motion even without a picture, and the poll still writes nothing to
  // the screen.
  Driver().Move(40, 40);
  Poll();
  EXPECT_EQ(px, 40);
  EXPECT_EQ(py, 40);
  EXPECT_EQ(host.Vga().WriteCount(), writes);
}

}  // namespace
}  // namespace tesseral

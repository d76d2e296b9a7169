/*
 * Draws text, menu and radio buttons on the fixture's emulated screen and reads the pixels back,
 * in the normal and the pressed look. Each test defines its slots first, since drawing and
 * pressing read the label, colours and corners from the button table in the toolkit state.
 * PressButton takes the slot number for the pressed look and its negative for the normal one. The
 * last tests cover what surrounds the drawing: lengths and slot numbers out of range, and the
 * hiding and showing of the cursor.
 */
#include "tesseral/buttons/button_looks.h"

#include <string>
#include <string_view>
#include <vector>

#include "support/pixel_checks.h"
#include "support/toolkit_fixture.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/text/text.h"

namespace tesseral {
namespace {

using testing::ExpectPixels;
using testing::ToolkitTest;

class ButtonLooksTest : public ToolkitTest {
 protected:
  // Every pixel of the label's 8x12 cells: ink on the glyphs, paper elsewhere.
  void ExpectLabel(std::string_view text, int lx, int ly, int ink, int paper) {
    // Each character takes a cell 8 pixels wide. The byte is converted to unsigned before the
    // glyph lookup, so that characters above 127 do not become negative indexes.
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
      const std::uint8_t* glyph = GetGlyph(static_cast<std::uint8_t>(text[i]));
      for (int r = 0; r < 12; ++r) {
        for (int col = 0; col < 8; ++col) {
          // The top bit of a glyph row is its leftmost pixel: column 0 tests 0x80 and column 7
          // tests 0x01.
          const bool set = glyph[r] & (0x80 >> col);
          // A failed ASSERT returns from this helper only, so a misplaced label is reported once
          // and the calling test goes on.
          ASSERT_EQ(Pixel(lx + 8 * i + col, ly + r), set ? ink : paper)
              << "'" << text[i] << "' row " << r << " column " << col;
        }
      }
    }
  }
  // The radio picture at (x, y), its key letter showing `under`.
  void ExpectRadio(std::string_view picture, int x, int y, int under) {
    // The picture is ten rows of ten letters, so k = 34 is column 4 of row 3.
    for (int k = 0; k < 100; ++k) {
      const char letter = picture[static_cast<std::size_t>(k)];
      // The colour is the low four bits of the letter: 'a' is 97 and gives 1. By that rule 'o'
      // would be 15, but it is the key letter and leaves the screen beneath visible.
      EXPECT_EQ(Pixel(x + k % 10, y + k / 10), letter == 'o' ? under : (letter & 15))
          << k % 10 << "," << k / 10;
    }
  }
  // Both corners are inclusive. Reversed corners give an empty vector, and two of those compare
  // equal, so pass x1 <= x2 and y1 <= y2.
  std::vector<int> Region(int x1, int y1, int x2, int y2) const {
    std::vector<int> pixels;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  }
};

TEST_F(ButtonLooksTest, TextButtonNormalIsFaceRaisedBevelAndCentredLabel) {
  DefineButton(1, 't', 100, 100, 180, 120, 14, 1, "OK");
  DrawButton(1);
  ExpectPixels(host.Vga(), {
                               {100, 100, 15},  // light top and left edges
                               {100, 120, 15},
                               {180, 100, 8},  // dark bottom and right edges
                               {180, 120, 8},
                               {101, 101, 7},  // grey outline
                               {179, 119, 7},
                               {102, 102, 1},  // face
                               {178, 118, 1},
                           });
  ExpectLabel("OK", 132, 105, 14, 1);  // 100 + 80/2 - 4*2, 100 + 20/2 - 5
  // The checks above sample only some pixels; this one proves that nothing was drawn outside the
  // rectangle.
  for (auto [x, y] : LitPixels()) {
    ASSERT_TRUE(x >= 100 && x <= 180 && y >= 100 && y <= 120) << x << "," << y;
  }
}

TEST_F(ButtonLooksTest, TextButtonLabelOffsetsTruncateTowardZero) {
  // Reversed corners make both halves negative: -81/2 is -40 and -21/2 is -10.
  DefineButton(1, 't', 181, 121, 100, 100, 14, 1, "A");
  DrawButton(1);
  // Rounding down would give -41 and -11 and put the label at (136, 105). The paper is 0 because
  // the reversed corners leave no face under the label.
  ExpectLabel("A", 137, 106, 14, 0);  // 181 - 40 - 4, 121 - 10 - 5
}

TEST_F(ButtonLooksTest, TextButtonWithoutLabelIsFaceAndBevelOnly) {
  DefineButton(1, 't', 10, 10, 60, 30, 14, 5, "");
  DrawButton(1);
  // The face begins two pixels inside the rectangle, after the bevel and the outline.
  EXPECT_TRUE(RectIs(12, 12, 58, 28, 5));
  EXPECT_TRUE(PixelsOf(14).empty());
}

TEST_F(ButtonLooksTest, TextButtonPressedIsTheSunkenBevelAlone) {
  DefineButton(1, 't', 100, 100, 180, 120, 14, 1, "OK");
  DrawButton(1);
  const std::vector<int> normal = Region(100, 100, 180, 120);
  const std::vector<int> face = Region(102, 102, 178, 118);
  PressButton(1);
  // The dark lines run through the corners they share with the light ones, so (179, 101) is 8 and
  // the light right edge begins one row lower.
  ExpectPixels(host.Vga(), {
                               {100, 100, 7},  // grey outline outside
                               {180, 120, 7},
                               {101, 101, 8},  // dark top and left inside it
                               {101, 119, 8},
                               {179, 101, 8},
                               {179, 102, 15},  // light right and bottom
                               {179, 119, 15},
                           });
  EXPECT_EQ(Region(102, 102, 178, 118), face) << "face and label stay";
  PressButton(-1);
  EXPECT_EQ(Region(100, 100, 180, 120), normal);
}

TEST_F(ButtonLooksTest, MenuItemNormalAndInverted) {
  DefineButton(2, 'm', 200, 200, 280, 211, 15, 1, " Open");
  DrawButton(2);
  // The label starts one pixel right of x1 and its five cells end at x = 240, so column 200 and
  // columns 241 to 280 must show the plain background.
  ExpectLabel(" Open", 201, 200, 15, 1);
  EXPECT_TRUE(RectIs(200, 200, 200, 211, 1));
  EXPECT_TRUE(RectIs(241, 200, 280, 211, 1));
  PressButton(2);
  ExpectLabel(" Open", 201, 200, 1, 15);
  EXPECT_TRUE(RectIs(241, 200, 280, 211, 15));
  // DrawButton alone brings back the normal look after a press.
  DrawButton(2);
  ExpectLabel(" Open", 201, 200, 15, 1);
  EXPECT_TRUE(RectIs(241, 200, 280, 211, 1));
}

TEST_F(ButtonLooksTest, RadioRingWithTheFaceShowingThroughItsKeyLetter) {
  DefineButton(3, 'r', 300, 300, 400, 311, 14, 3, "Red");
  DrawButton(3);
  ExpectRadio(RadioOffPicture, 300, 300, 3);
  // The picture is 10 pixels wide and the label begins 12 to the right of x1, which leaves the
  // two-pixel gaps checked below.
  ExpectLabel("Red", 312, 300, 14, 3);
  EXPECT_TRUE(RectIs(310, 300, 311, 311, 3));
  EXPECT_TRUE(RectIs(300, 310, 309, 311, 3));
}

TEST_F(ButtonLooksTest, RadioPressedAddsTheDotAndNothingElse) {
  DefineButton(3, 'r', 300, 300, 400, 311, 14, 3, "Red");
  DrawButton(3);
  PutPixel(300, 300, 9);  // under a key letter of both pictures
  PutPixel(350, 305, 9);  // on the face, beside the label
  PressButton(3);
  EXPECT_EQ(Pixel(300, 300), 9);
  EXPECT_EQ(Pixel(350, 305), 9);
  for (auto [x, y] : {std::pair{304, 303}, {305, 303}, {303, 304}, {306, 305}}) {
    EXPECT_EQ(Pixel(x, y), 0) << x << "," << y;
  }
  ExpectLabel("Red", 312, 300, 14, 3);
  const std::vector<int> pressed = Region(300, 300, 400, 311);
  // Pressing again is not a toggle: the dot stays.
  PressButton(3);
  EXPECT_EQ(Region(300, 300, 400, 311), pressed);
  PressButton(-3);
  ExpectRadio(RadioOffPicture, 300, 300, 3);
  // Unlike the press, the normal look repaints the face, so the marker is gone.
  EXPECT_EQ(Pixel(350, 305), 3);
}

TEST_F(ButtonLooksTest, LabelsStopAt32CharactersButRunOverTheRectangle) {
  DefineButton(4, 'm', 0, 400, 20, 411, 15, 0, std::string(40, 'X'));
  DrawButton(4);
  // 32 cells of 8 pixels cover x = 1 to 256, far beyond the rectangle's right edge at 20; a 33rd
  // character would start at 257.
  ExpectLabel(std::string(32, 'X'), 1, 400, 15, 0);
  EXPECT_TRUE(RectIs(257, 400, 330, 411, 0));
}

TEST_F(ButtonLooksTest, ALabelLengthOutOfRangeIsKeptInRange) {
  DefineButton(4, 'm', 0, 400, 20, 411, 15, 0, std::string(32, 'X'));
  // The length is written straight into the slot, because DefineButton cuts labels to 32 itself
  // and could not produce such a value.
  toolkit.buttons[4].textLength = 100;
  DrawButton(4);
  EXPECT_TRUE(RectIs(257, 400, 330, 411, 0));
  toolkit.buttons[4].textLength = -3;
  ClearScreen(0);
  DrawButton(4);
  EXPECT_TRUE(PixelsOf(15).empty());
}

TEST_F(ButtonLooksTest, UndrawnKindsAndBadNumbersDrawNothingButStillHideAndShow) {
  DefineButton(5, 'p', 10, 10, 50, 50, 14, 1, "pic");
  DefineButton(6, 'z', 10, 10, 50, 50, 14, 1, "odd");
  DefineButton(150, 'm', 10, 10, 50, 50, 14, 1, "last");
  const std::uint64_t writes = host.Vga().WriteCount();
  std::uint64_t sets = host.Mouse().PositionsSet();
  // Tells whether the driver's position was set since the last call, the sign of a hide and show,
  // and moves the baseline so that each operation is judged alone.
  auto parked = [&] {
    const bool again = host.Mouse().PositionsSet() > sets;
    sets = host.Mouse().PositionsSet();
    return again;
  };
  // Slots 5 and 6 hold kinds that are not drawn, 7 is empty and the others lie outside 1 to 150.
  for (int n : {5, 6, 7, 0, 151, -151, 32767, -32768}) {
    DrawButton(Wrap16(n));
    EXPECT_TRUE(parked()) << "DrawButton " << n;
    PressButton(Wrap16(n));
    EXPECT_TRUE(parked()) << "PressButton " << n;
    PressButton(Wrap16(-n));
    EXPECT_TRUE(parked()) << "PressButton " << -n;
  }
  // Slot 150 is defined and drawable, but a range whose end is below its start holds no slot.
  DrawButtons(150, 149);
  EXPECT_TRUE(parked());
  EXPECT_EQ(host.Vga().WriteCount(), writes);
}

TEST_F(ButtonLooksTest, DrawButtonsDrawsTheDefinedSlotsOfTheRangeWithinOneTo150) {
  DefineButton(1, 'm', 0, 0, 9, 9, 15, 4, "");
  DefineButton(150, 'm', 20, 0, 29, 9, 15, 5, "");
  DefineButton(7, 'm', 40, 0, 49, 9, 15, 6, "");
  DrawButtons(-32768, 32767);
  EXPECT_TRUE(RectIs(0, 0, 9, 9, 4));
  EXPECT_TRUE(RectIs(20, 0, 29, 9, 5));
  EXPECT_TRUE(RectIs(40, 0, 49, 9, 6));
  ClearScreen(0);
  DrawButtons(2, 149);
  // Slots 1 and 150 lie just outside the range, so only the 10 x 10 pixels of slot 7 are lit.
  EXPECT_EQ(LitPixels().size(), 100u);
  DrawButtons(150, 1);
  EXPECT_EQ(LitPixels().size(), 100u);
}

TEST_F(ButtonLooksTest, TheCursorIsHiddenForTheDrawingAndShownOnTop) {
  DefineButton(1, 't', 100, 100, 180, 120, 14, 1, "OK");
  FillRect(90, 90, 200, 200, 2);
  SetCursorShape(10, 10, 0, 0, ArrowPicture);
  MoveCursor(175, 115);  // straddles the button's bottom-right corner
  // Drawing the same look again without the cursor must change nothing once it is hidden.
  auto expectSavedUnder = [&](void (*paint)(int), const char* what) {
    EXPECT_EQ(Pixel(175, 115), 8) << what << ": the arrow's corner is on top";
    HideCursor();
    EXPECT_TRUE(RectIs(181, 90, 200, 200, 2) && RectIs(90, 121, 200, 200, 2)) << what;
    const std::vector<int> seen = Region(90, 90, 200, 200);
    // If hiding had put back pixels saved before the button was drawn, this repaint would change
    // them and the comparison would fail.
    paint(1);
    EXPECT_EQ(Region(90, 90, 200, 200), seen) << what;
    ShowCursor();
  };
  DrawButton(1);
  expectSavedUnder(PaintButtonNormal, "DrawButton");
  PressButton(1);
  expectSavedUnder(PaintButtonPressed, "PressButton");
  PressButton(-1);
  expectSavedUnder(PaintButtonNormal, "PressButton negated");
}

}  // namespace
}  // namespace tesseral

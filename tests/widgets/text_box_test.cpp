/*
 * Checks the scrolling text box from its geometry up to whole sessions at the keyboard and mouse.
 * The layout tests call the measuring functions directly. The others put the rectangle, colours
 * and title in record 0, queue keys, clicks and checks, and then run the box, which works through
 * that queue in order while its own loop is going. What it shows is read back from the pixels, by
 * matching glyphs for the text and colours for the thumb. A queue has to end with something that
 * closes the box.
 */
#include "tesseral/widgets/text_box.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/dialog_fixture.h"
#include "support/keystrokes.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/bevels.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/mouse_shapes.h"
#include "tesseral/widgets/pictures.h"

namespace tesseral {
namespace {

using platform::KeyStroke;

// "L1", "L2", ... "Ln", one a line.
std::string Numbered(int n) {
  std::string text;
  // The carriage return goes in front of each line but the first, so the text has exactly n lines
  // and no empty one at the end.
  for (int i = 1; i <= n; ++i) text.append(i > 1 ? "\rL" : "L").append(std::to_string(i));
  return text;
}

std::string L(int n) {
  return "L" + std::to_string(n);
}

using namespace testing::key;

// The About box's rectangle and colours: light cyan on blue.
constexpr int kX1 = 5, kY1 = 100, kX2 = 280, kY2 = 252;
constexpr int kTextColour = 11, kBackColour = 1;
constexpr int kCloseColour = 3;  // BackColor, which the box leaves behind

// Drives the box's own loop frame by frame: each step is called once a frame until it says
// it is done, and the next step starts in the same frame.
class TextBoxTest : public testing::DialogTest {
 protected:
  TextBoxTest() {
    host.SetFrameLimit(40000);
    SetBackColor(kCloseColour);
    // TextBox receives nothing but the text, so the rest has to be in record 0 beforehand. The two
    // colours end up in paramA and paramB, where Row and Thumb look them up.
    SetBtn(0, kX1, kY1, kX2, kY2, kTextColour, kBackColour, "About TESSERAL");
  }

  // Runs the box over the text with the steps queued so far; the box must close by itself.
  void Run(std::string_view text) {
    // The lambda holds a view and not a copy. A temporary string given to Run lives until the call
    // returns, which is long enough.
    DialogTest::Run([text] { TextBox(text); });
  }

  void ExpectTop(int line) {
    // The check runs later, inside the box's loop, so line is captured by value.
    Then([this, line] { EXPECT_EQ(Row(0), L(line)); });
  }

  // The characters of `count` cells from (x, y), without trailing blanks; '?' for a cell that
  // is no glyph in these colours.
  std::string ReadText(int x, int y, int count, int fg, int bg) const {
    std::string read;
    for (int cell = 0; cell < count; ++cell) {
      char found = '?';
      for (int n = 0; n < 256 && found == '?'; ++n) {
        // The first match wins. Starting at 32 makes an empty cell read as a blank even if a
        // control code has the same empty glyph; code 0 is not tried until n is 224.
        const int code = (n + 32) % 256;  // printable characters first
        const std::uint8_t* glyph = GetGlyph(code);
        bool same = true;
        for (int r = 0; r < 12 && same; ++r) {
          for (int col = 0; col < 8 && same; ++col) {
            // The top bit of a glyph byte is the leftmost of its 8 pixels. Both the set and the
            // clear bits must match, so stray pixels in a cell turn it into '?'.
            const int want = (glyph[r] & (0x80 >> col)) ? fg : bg;
            same = Seen(x + 8 * cell + col, y + r) == want;
          }
        }
        if (same) found = static_cast<char>(code);
      }
      read += found;
    }
    // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // the empty string.
    return read.substr(0, read.find_last_not_of(' ') + 1);
  }
  // Text row r of the box in Btns(0).
  std::string Row(int r, int cells = 32) const {
    const BtnRec& b = Widgets().Btns[0];
    // Text starts 4 pixels in and 18 down, and rows are 12 high. In the About box row 0 begins at
    // y 118 and row 10 at y 238.
    return ReadText(b.x1 + 4, b.y1 + 18 + 12 * r, cells, b.paramA, b.paramB);
  }
  // The rows of the bar that the thumb covers: first and last.
  std::pair<int, int> Thumb() const {
    const BtnRec& b = Widgets().Btns[0];
    int first = -1, last = -1;
    // The bar lies between the arrows: for the About box it is rows 125..242, 118 in all. A row
    // not in the background colour counts as thumb, and {-1, -1} means that none was found.
    for (int y = b.y1 + 25; y <= b.y2 - 10; ++y) {
      if (Seen(b.x2 - 5, y) == b.paramB) continue;
      if (first < 0) first = y;
      last = y;
    }
    return {first, last};
  }
};

TEST(TextBoxLayout, EnlargesAndMeasuresTheBox) {
  struct Case {
    int x1, y1, x2, y2;      // as given
    int ex1, ey1, ex2, ey2;  // after enlarging
    int lineChars, pageLines, barLen;
  };
  // The far corner must be at least 240 right of and 80 below the near one, even when the corners
  // are given in reverse: (10, 10) leads to (250, 90). BarLen is y2 - y1 - 34, so 252 - 100 - 34 =
  // 118. In the last case the differences reach 65535, which 16 bits cannot hold with a sign.
  const Case cases[] = {
      {5, 100, 280, 252, 5, 100, 280, 252, 32, 11, 118},
      {0, 0, 100, 50, 0, 0, 240, 80, 28, 5, 46},
      {10, 10, 5, 5, 10, 10, 250, 90, 28, 5, 46},
      {0, 0, 639, 479, 0, 0, 639, 479, 77, 38, 445},
      {0, 0, 263, 111, 0, 0, 263, 111, 30, 7, 77},
      // Too near the 16-bit limit to grow: moved back just enough, still off the screen.
      {32700, 32760, 0, 0, 32527, 32687, 32767, 32767, 28, 5, 46},
      {-32768, -32768, 32767, 32767, -32768, -32768, 32767, 32767, 8189, 5459, 65501},
  };
  for (const Case& c : cases) {
    BtnRec box;
    box.x1 = Wrap16(c.x1), box.y1 = Wrap16(c.y1), box.x2 = Wrap16(c.x2), box.y2 = Wrap16(c.y2);
    // The box is enlarged in place first, because the layout is measured from the corners as they
    // then stand.
    EnlargeTextBox(box);
    EXPECT_EQ(box.x1, c.ex1) << c.x1;
    EXPECT_EQ(box.y1, c.ey1) << c.x1;
    EXPECT_EQ(box.x2, c.ex2) << c.x1;
    EXPECT_EQ(box.y2, c.ey2) << c.x1;
    const TextBoxLayout l = TextBoxLayoutOf(box);
    EXPECT_EQ(l.LineChars, c.lineChars) << c.x1;
    EXPECT_EQ(l.PageLines, c.pageLines) << c.x1;
    EXPECT_EQ(l.BarLen, c.barLen) << c.x1;
  }
}

TEST(TextBoxLayout, TheThumbStaysInsideTheBar) {
  BtnRec about;
  about.x1 = kX1, about.y1 = kY1, about.x2 = kX2, about.y2 = kY2;
  const TextBoxLayout l = TextBoxLayoutOf(about);
  struct Case {
    int topLine, lineCount, thumbTop, thumbLen;
  };
  const Case cases[] = {
      {1, 5, 125, 117},      // a text that fits: the whole bar
      {1, 33, 125, 39},      // the About text
      {23, 33, 203, 39},     // its last page ends on the bar's last row, 242
      {2, 200, 125, 6},      // still touching the top although the top line is 2
      {3990, 4000, 238, 4},  // at least 4, pushed back off the down arrow
  };
  for (const Case& c : cases) {
    const TextBoxThumb t = TextBoxThumbOf(l, c.topLine, c.lineCount);
    EXPECT_EQ(t.ThumbTop, c.thumbTop) << c.topLine << "/" << c.lineCount;
    EXPECT_EQ(t.ThumbLen, c.thumbLen) << c.topLine << "/" << c.lineCount;
  }
  BtnRec huge;
  huge.x1 = huge.y1 = -32768;
  huge.x2 = huge.y2 = 32767;
  // A page of 5459 lines holds the whole text, so the thumb fills the bar, BarLen - 1, and starts
  // at its top even though the top line is given as 4000.
  const TextBoxThumb t = TextBoxThumbOf(TextBoxLayoutOf(huge), 4000, 4000);
  EXPECT_EQ(t.ThumbLen, 65500) << "computed wide";
  EXPECT_EQ(t.ThumbTop, -32768 + 25);
}

TEST_F(TextBoxTest, OpensWithItsFrameControlsAndFirstPage) {
  SetBtn(124, 0, 0, 0, 0, 7, 9, "old");  // its parameters outlive the box
  Then([this] {
    // The title is read with the two colours swapped, since it stands in background colour on a
    // strip of text colour.
    EXPECT_EQ(ReadText(kX1 + 4, kY1 + 2, 14, kBackColour, kTextColour), "About TESSERAL");
    for (int r = 0; r < 11; ++r) EXPECT_EQ(Row(r), L(r + 1)) << "row " << r;
    EXPECT_EQ(Thumb(), std::make_pair(125, 157)) << "40 lines: 118 * 11 / 40 = 32";
    // The arrows and the close box, with its margin under a raised bevel.
    const std::string up = PictureData("~scrollup"), down = PictureData("~scrolldown");
    const std::string redex = PictureData("~redex");
    for (int k = 0; k < 56; ++k) {
      EXPECT_EQ(Seen(kX2 - 8 + k % 7, kY1 + 17 + k / 7), up[k] & 15);
      EXPECT_EQ(Seen(kX2 - 8 + k % 7, kY2 - 9 + k / 7), down[k] & 15);
    }
    for (int k = 0; k < 120; ++k) {
      const int col = k % 10, row = k / 10;
      // The middle 6 by 8 pixels of the 10 by 12 picture must come through unchanged. The two
      // pixels around them belong to the frame, so just its three colours are accepted there.
      const bool margin = col < 2 || col > 7 || row < 2 || row > 9;
      const int seen = Seen(kX2 - 11 + col, kY1 + 2 + row);
      if (margin) {
        EXPECT_TRUE(seen == FrameColor() || seen == LightColor() || seen == DarkColor())
            << col << "," << row;
      } else {
        EXPECT_EQ(seen, redex[k] & 15) << col << "," << row;
      }
    }
    struct Control {
      int slot;
      const char* name;
      int x1, y1, x2, y2;
    };
    for (Control c : {Control{123, "~scrolldown", kX2 - 8, kY2 - 9, kX2 - 2, kY2 - 2},
                      {124, "~scrollup", kX2 - 8, kY1 + 17, kX2 - 2, kY1 + 24},
                      {125, "~redex", kX2 - 11, kY1 + 2, kX2 - 2, kY1 + 13}}) {
      // The slots are checked from inside the loop, since they are given up when the box closes;
      // the same three are expected to have kind 0 after Run.
      const ButtonSlot& s = Slot(c.slot);
      EXPECT_EQ(s.kind, 'p') << c.slot;
      EXPECT_EQ(std::string(s.text.begin(), s.text.begin() + s.textLength), c.name);
      EXPECT_EQ(std::make_pair(s.x1, s.y1), std::make_pair(Wrap16(c.x1), Wrap16(c.y1))) << c.slot;
      EXPECT_EQ(std::make_pair(s.x2, s.y2), std::make_pair(Wrap16(c.x2), Wrap16(c.y2))) << c.slot;
    }
    EXPECT_EQ(Slot(124).textColor, 7);
    EXPECT_EQ(Slot(124).fillColor, 9);
  });
  Key(kEscape);
  Run(Numbered(40));

  for (int s : {123, 124, 125}) EXPECT_EQ(Slot(s).kind, 0) << s;
  EXPECT_TRUE(SeenRectIs(kX1, kY1, kX2, kY2, kCloseColour)) << "the area shows BackColor";
  EXPECT_EQ(Pixel(600, 440), 'h' & 15) << "the cursor is shown again";
  // Unlike the slots, the records keep their contents after closing: the arrow's new name, and the
  // two parameters set before the box opened.
  const BtnRec& up = Widgets().Btns[124];
  EXPECT_EQ(std::string(up.text.data(), 9), "~scrollup");
  EXPECT_EQ(up.paramA, 7);
  EXPECT_EQ(up.paramB, 9);
}

TEST_F(TextBoxTest, ASmallBoxIsEnlargedInItsEntry) {
  SetBtn(0, 0, 0, 100, 50, kTextColour, kBackColour, "");
  Then([this] {
    const BtnRec& b = Widgets().Btns[0];
    EXPECT_EQ(std::make_pair(b.x2, b.y2), std::make_pair(Wrap16(240), Wrap16(80)));
    EXPECT_EQ(Row(0, 28), std::string(28, 'x')) << "28 characters a row";
    EXPECT_EQ(Row(4, 28), "row five");
    EXPECT_EQ(Thumb(), std::make_pair(25, 70)) << "a bar of 46 rows, all thumb";
  });
  Key(kEscape);
  // The 28 letters fill the first row exactly and must not cause an extra line. Four returns then
  // put "row five" on Row(4), the last of the 5 rows, so the text just fits.
  Run(std::string(28, 'x') + "\r\r\r\rrow five");
}

TEST_F(TextBoxTest, KeysMoveThroughTheText) {
  struct Case {
    KeyStroke key;
    int top;
  };
  // 40 lines, 11 rows: MaxTop 30. Page Down stops once the thumb touches the bar's end.
  const Case cases[] = {
      {kDown, 2},      {kDown, 3},    {kUp, 2},        {kEnd, 30},      {kDown, 30},
      {kHome, 1},      {kUp, 1},      {kPageDown, 12}, {kPageDown, 23}, {kPageDown, 30},
      {kPageDown, 30}, {kPageUp, 19}, {kPageUp, 8},    {kPageUp, 1},    {kPageUp, 1},
      {kDown, 2},      {kLetterA, 2}, {kLeft, 2},
  };
  for (const Case& c : cases) {
    Key(c.key);
    Then([this, c] {
      EXPECT_EQ(Row(0), L(c.top)) << "scan " << int{c.key.scan};
      BtnRec about = Widgets().Btns[0];
      const TextBoxThumb t = TextBoxThumbOf(TextBoxLayoutOf(about), c.top, 40);
      EXPECT_EQ(Thumb(), std::make_pair(t.ThumbTop, t.ThumbTop + t.ThumbLen));
    });
  }
  Key(kEscape);
  Run(Numbered(40));
}

TEST_F(TextBoxTest, PageUpDoesNothingWhileTheThumbTouchesTheTop) {
  Key(kDown);
  // One line down in 200 moves the thumb by 118 / 200, which rounds to 0, so there is no bar above
  // it for Page Up to act on. Page Down still has bar below the thumb and goes from 2 to 13.
  Key(kPageUp);
  ExpectTop(2);
  Key(kPageDown);
  ExpectTop(13);
  Key(kEscape);
  Run(Numbered(200));
}

TEST_F(TextBoxTest, PageKeysAimTheHotSpotOfTheShapeInUse) {
  SetMouseShape(2);  // hot spot (5, 5): a click aimed at the corner would miss the bar
  Key(kPageDown);
  ExpectTop(12);
  Key(kPageUp);
  ExpectTop(1);
  Key(kEscape);
  Run(Numbered(40));
}

TEST_F(TextBoxTest, ClicksOnTheArrowsAndTheBar) {
  const int barX = kX2 - 5;
  struct Case {
    const char* what;
    int hx, hy;
    bool left, right;
    int top;
  };
  const Case cases[] = {
      {"left on down", barX, kY2 - 5, true, false, 2},
      {"left on up", barX, kY1 + 20, true, false, 1},
      {"right on down", barX, kY2 - 5, false, true, 30},
      {"right on up", barX, kY1 + 20, false, true, 1},
      {"left on the thumb", barX, 140, true, false, 1},
      {"left below the thumb", barX, 200, true, false, 12},
      {"left above the thumb", barX, 126, true, false, 1},
      {"right on the bar's last row: 99%", barX, kY2 - 10, false, true, 30},
      {"right on the bar's first row: 0%", barX, kY1 + 25, false, true, 1},
      {"right on the middle: 50%", barX, 184, false, true, 21},
      {"left beside the bar", kX2 - 9, 200, true, false, 21},
      {"right on the text", 100, 150, false, true, 21},
      {"right on the arrow's top row is no bar", barX, kY2 - 9, false, true, 30},
  };
  for (const Case& c : cases) {
    Click(c.hx, c.hy, c.left, c.right);
    Then([this, c] { EXPECT_EQ(Row(0), L(c.top)) << c.what; });
  }
  // This point lies inside the close box, and no Escape is queued, so the right click alone has to
  // end the loop.
  Goto(kX2 - 6, kY1 + 8);
  Buttons(false, true);  // a right click closes as well
  Run(Numbered(40));
  EXPECT_EQ(Slot(125).kind, 0);
}

TEST_F(TextBoxTest, HoldingLeftOnTheDownArrowScrollsALineAPoll) {
  std::vector<std::string> seen;
  Goto(kX2 - 5, kY2 - 5);
  Buttons(true, false);
  Then([&] {
    // Sampling each frame and noting just the changes gives the order of top lines whatever number
    // of frames each one stays. Three cells are enough for "L30".
    everyFrame = [&] {
      const std::string top = Row(0, 3);
      if (seen.empty() || seen.back() != top) seen.push_back(top);
    };
  });
  WaitFor([&] { return !seen.empty() && seen.back() == L(30); }, "the last page", 200);
  Buttons(false, false);
  Then([&] { everyFrame = nullptr; });
  Key(kEscape);
  Run(Numbered(40));
  std::vector<std::string> expected;
  for (int line = 1; line <= 30; ++line) expected.push_back(L(line));
  EXPECT_EQ(seen, expected) << "every line in turn, none skipped";
}

TEST_F(TextBoxTest, BothButtonsOnTheDownArrowGoStraightToTheEnd) {
  std::vector<std::string> seen;
  everyFrame = [&] {
    const std::string top = Row(0, 3);
    if (seen.empty() || seen.back() != top) seen.push_back(top);
  };
  Click(kX2 - 5, kY2 - 5, true, true);
  Key(kEscape);
  Run(Numbered(40));
  // No top line between the first and the last may show up, so the jump is a single move and not a
  // fast scroll.
  EXPECT_EQ(seen, (std::vector<std::string>{L(1), L(30)}));
}

TEST_F(TextBoxTest, AShortTextCannotMove) {
  for (KeyStroke key : {kDown, kEnd, kPageDown, kUp, kHome, kPageUp}) {
    Key(key);
    Then([this, key] {
      EXPECT_EQ(Row(0), "one") << int{key.scan};
      EXPECT_EQ(Row(1), "two");
      EXPECT_EQ(Row(2), "") << "rows after the last line are empty";
      EXPECT_EQ(Row(10), "");
      EXPECT_EQ(Thumb(), std::make_pair(125, 242)) << "the thumb fills the bar";
    });
  }
  // An arrow click and a jump on the bar would both move a longer text; here the one valid top
  // line is 1.
  Click(kX2 - 5, kY2 - 5, true, false);
  Click(kX2 - 5, 200, false, true);
  Then([this] { EXPECT_EQ(Row(0), "one"); });
  Key(kEscape);
  Run("one\rtwo");
}

TEST_F(TextBoxTest, ShowsTheWrappedLines) {
  // The 70 letters split into 32 + 32 + 6 over three rows. The return and line feed pair counts as
  // one line end, while the two returns after "def" leave an empty row.
  const std::string text = "abc\r\ndef\r\r" + std::string(70, 'z') + "\rlast word ends in !";
  Then([this] {
    EXPECT_EQ(Row(0), "abc");
    EXPECT_EQ(Row(1), "def") << "the line feed after a carriage return is not shown";
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(Row(3), std::string(32, 'z')) << "a long word is cut, not lost";
    EXPECT_EQ(Row(4), std::string(32, 'z'));
    EXPECT_EQ(Row(5), std::string(6, 'z'));
    EXPECT_EQ(Row(6), "last word ends in !");
  });
  Key(kEscape);
  Run(text);
}

TEST_F(TextBoxTest, ShowsTheFirst4000LinesOfALongerText) {
  Key(kEnd);
  Then([this] {
    // The last page starts at 4000 - 11 + 1 = 3990, so the 500 lines beyond the limit do not count
    // towards the end or the thumb.
    EXPECT_EQ(Row(0), L(3990));
    EXPECT_EQ(Row(10), L(4000));
    EXPECT_EQ(Thumb(), std::make_pair(238, 242));
  });
  Key(kPageDown);
  Then([this] { EXPECT_EQ(Row(10), L(4000)); });
  Key(kEscape);
  Run(Numbered(4500));
}

TEST_F(TextBoxTest, BoxesOffTheScreenOrLargerThanItDrawOnlyWhatShows) {
  struct Case {
    int x1, y1, x2, y2;
    int inside;  // what the screen shows while the box is open
  };
  auto clear = [] {
    // The cursor is taken off before the screen is painted; otherwise hiding it later would put
    // back a patch of the old screen.
    HideCursor();
    ClearScreen(6);
    ShowCursor();
  };
  clear();
  // The first box covers the screen with its text and frame far outside, so background is what
  // shows. The second stays beyond the right and bottom edges after enlarging, and the third ends
  // at y -200, so both leave colour 6 alone.
  for (Case c : {Case{-32768, -32768, 32767, 32767, kBackColour},
                 {32700, 32700, 0, 0, 6},
                 {100, -32768, 100, -200, 6}}) {
    SetBtn(0, Wrap16(c.x1), Wrap16(c.y1), Wrap16(c.x2), Wrap16(c.y2), kTextColour, kBackColour, "");
    Then([this, c] { EXPECT_TRUE(SeenRectIs(0, 0, 639, 479, c.inside)) << c.x1; });
    Key(kEscape);
    Run(Numbered(40));
    // Closing fills the box's area with BackColor, so the screen needs repainting before the next
    // case can expect colour 6.
    clear();
  }
}

}  // namespace
}  // namespace tesseral

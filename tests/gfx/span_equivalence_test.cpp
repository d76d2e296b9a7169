// The span writes against the pixel-at-a-time algorithms they stand for: each case runs the
// toolkit's operation on one machine and the reference (plane passes of read-modify-write
// bit updates, one pixel at a time) on another, both over the same busy screen, and
// compares the four planes and the port-write logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/gfx/screen_rect.h"
#include "tesseral/hosts/memory/memory_host.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/text/text.h"

namespace tesseral {
namespace {

using platform::VgaAdapter;

// Keeps the low 16 bits as a signed value, so 32760 + 8 = 32768 becomes -32768. The reference
// applies it to its coordinate sums so that they wrap as 16-bit coordinates do.
std::int16_t W(int v) {
  return static_cast<std::int16_t>(v);
}

// The reference: every pixel through the display's byte operations, as the drawing
// algorithms are written.
class Reference {
 public:
  explicit Reference(VgaAdapter& vga) : vga_(vga) {}

  template <class Pass>
  void Passes(Pass pass) {
    vga_.BeginPlaneAccess();
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      vga_.SelectPlane(p);
      pass(1 << p);
    }
  }
  void Bit(std::int16_t x, std::int16_t y, int colour, int mask) {
    if (!OnScreen(x, y)) return;
    const auto offset = static_cast<std::uint16_t>(y * 80 + x / 8);
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    const std::uint8_t byte = vga_.ReadPlaneByte(offset);
    vga_.WritePlaneByte(offset, (colour & mask) ? byte | bit : byte & ~bit);
  }
  void HLine(std::int16_t y, std::int16_t xa, std::int16_t xb, int colour) {
    Passes([&](int mask) {
      for (int x = std::min(xa, xb); x <= std::max(xa, xb); ++x) Bit(W(x), y, colour, mask);
    });
  }
  void VLine(std::int16_t x, std::int16_t ya, std::int16_t yb, int colour) {
    Passes([&](int mask) {
      for (int y = std::min(ya, yb); y <= std::max(ya, yb); ++y) Bit(x, W(y), colour, mask);
    });
  }
  void Row(std::int16_t x1, std::int16_t x2, std::int16_t y, int colour) {
    if (x1 == x2) {
      VLine(x1, y, y, colour);
    } else {
      HLine(y, x1, x2, colour);
    }
  }
  void FillRect(int x1, int y1, int x2, int y2, int colour) {
    for (int row = W(y1); row <= W(y2); ++row) Row(W(x1), W(x2), W(row), colour);
  }
  void FillSquare(int x, int y, int size, int colour) {
    for (int row = W(y + size); row >= W(y); --row) Row(W(x), W(x + size), W(row), colour);
  }
  void ClearScreen(int colour) {
    Passes([&](int mask) {
      for (int offset = 0; offset < platform::kPlaneBytes; ++offset) {
        vga_.WritePlaneByte(static_cast<std::uint16_t>(offset), (colour & mask) ? 0xFF : 0);
      }
    });
  }
  // Characters whose cells start left of the screen's right edge; those after draw nothing.
  static std::size_t Drawn(const std::string& text, int x) {
    if (W(x) > 639) return 0;
    return std::min<std::size_t>(text.size(), static_cast<std::size_t>((639 - W(x)) / 8 + 1));
  }
  // Each drawn character's 8x12 cell: the glyph in `fore` and, unless it is empty, the rest
  // of the cell in `back`.
  void Glyphs(const std::string& text, int x, int y, int fore, std::optional<int> back) {
    for (std::size_t i = 0; i < Drawn(text, x); ++i) {
      const std::int16_t cx = W(x + 8 * static_cast<int>(i));
      const std::uint8_t* glyph = GetGlyph(static_cast<std::uint8_t>(text[i]));
      Passes([&](int mask) {
        for (int row = 0; row < 12; ++row) {
          for (int col = 0; col < 8; ++col) {
            const bool set = glyph[row] & (0x80 >> col);
            if (set || back) Bit(W(cx + col), W(y + row), set ? fore : *back, mask);
          }
        }
      });
    }
  }
  void TextOpaque(const std::string& text, int x, int y, int fore, int back) {
    Glyphs(text, x, y, fore, back);
  }
  void Text(const std::string& text, int x, int y, int colour) {
    Glyphs(text, x, y, colour, std::nullopt);
  }
  // Restores the copy's pixels from its bytes, one pixel at a time.
  void Restore(const SavedRect& saved) {
    const int first = saved.x1 / 8, width = saved.x2 / 8 - first + 1;
    const int rows = saved.y2 - saved.y1 + 1;
    Passes([&](int mask) {
      const int plane = mask == 1 ? 0 : mask == 2 ? 1 : mask == 4 ? 2 : 3;
      for (int y = saved.y1; y <= saved.y2; ++y) {
        for (int x = saved.x1; x <= saved.x2; ++x) {
          const std::uint8_t byte = saved.bytes[static_cast<std::size_t>(
              (plane * rows + y - saved.y1) * width + x / 8 - first)];
          Bit(W(x), W(y), (byte & (0x80 >> x % 8)) ? mask : 0, mask);
        }
      }
    });
  }
  // Bresenham's line, one pass a plane, a pixel at a time.
  void Line(int x1, int y1, int x2, int y2, int colour) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    Passes([&](int mask) {
      int x = x1, y = y1;
      if (dy > dx) {
        long err = 2L * dx - dy;
        for (int step = 0; step < dy; ++step, y += sy, err += 2L * dx) {
          Bit(W(x), W(y), colour, mask);
          if (err >= 0) x += sx, err -= 2L * dy;
        }
      } else {
        long err = 2L * dy - dx;
        for (int step = 0; step < dx; ++step, x += sx, err += 2L * dy) {
          Bit(W(x), W(y), colour, mask);
          if (err >= 0) y += sy, err -= 2L * dx;
        }
      }
      Bit(W(x2), W(y2), colour, mask);
    });
  }
  // GetPixel and PutPixel, each with its own plane passes; a pixel off the screen makes none.
  int GetPixel(std::int16_t x, std::int16_t y) {
    if (!OnScreen(x, y)) return 0;
    int colour = 0;
    Passes([&](int mask) {
      const auto offset = static_cast<std::uint16_t>(y * 80 + x / 8);
      if (vga_.ReadPlaneByte(offset) & (0x80 >> (x % 8))) colour |= mask;
    });
    return colour;
  }
  void PutPixel(std::int16_t x, std::int16_t y, int colour) {
    if (!OnScreen(x, y)) return;
    Passes([&](int mask) { Bit(x, y, colour, mask); });
  }
  // The cursor, a pixel at a time: each pixel beneath saved, then the picture's letter drawn
  // (blanks clear); hiding puts every saved pixel back.
  struct Cursor {
    int width = 0, height = 0;
    std::string picture;
    int x = 0, y = 0;
    std::array<std::uint8_t, kCursorBufferSize> saved{};
  };
  void CoverPixel(Cursor& c, int j, int i) {
    const int k = i * c.width + j;
    const std::int16_t px = W(c.x + j), py = W(c.y + i);
    c.saved[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(GetPixel(px, py));
    const char letter = c.picture[static_cast<std::size_t>(k)];
    if (letter != ' ') PutPixel(px, py, letter & 15);
  }
  void ShowCursor(Cursor& c) {
    for (int i = 0; i < c.height; ++i) {
      for (int j = 0; j < c.width; ++j) CoverPixel(c, j, i);
    }
  }
  void HideCursor(const Cursor& c) {
    for (int i = 0; i < c.height; ++i) {
      for (int j = 0; j < c.width; ++j) {
        PutPixel(W(c.x + j), W(c.y + i), c.saved[static_cast<std::size_t>(i * c.width + j)]);
      }
    }
  }
  void TextBeneathCursor(Cursor& c, const std::string& text, int x, int y, int fore, int back) {
    TextOpaque(text, x, y, fore, back);
    const int right = W(x) + 8 * static_cast<int>(text.size()) - 1;
    for (int i = 0; i < c.height; ++i) {
      for (int j = 0; j < c.width; ++j) {
        const int sx = c.x + j, sy = c.y + i;
        if (sx < W(x) || sx > right || sy < W(y) || sy > W(y) + 11 || !OnScreen(sx, sy)) continue;
        CoverPixel(c, j, i);
      }
    }
  }

 private:
  VgaAdapter& vga_;
};

struct Box {
  int x1, y1, x2, y2;
};

// A box's corners for a failure's message.
std::string Corners(const Box& b) {
  return std::to_string(b.x1) + "," + std::to_string(b.y1) + " to " + std::to_string(b.x2) + "," +
         std::to_string(b.y2);
}

// One operation on a box in a colour: the toolkit's call and the reference's for it.
struct Operation {
  const char* name;
  void (*drawn)(const Box& b, int colour);
  void (*reference)(Reference& r, const Box& b, int colour);
};

// Two machines over the same busy screen, logging their port writes: the toolkit's and the
// reference's.
class SpanEquivalenceTest : public ::testing::Test {
 protected:
  // Both screens start with the same varied bytes, so a neighbouring pixel changed by mistake is
  // likely to show; offset 81 of plane 1 holds the low byte of 3099, 0x1B. The log is cleared
  // last, which keeps this setup out of the comparisons.
  SpanEquivalenceTest() {
    for (hosts::MemoryHost* host : {&toolkitHost, &referenceHost}) {
      VgaAdapter& vga = host->Vga();
      vga.SetMode(platform::DisplayMode::kGraphics640x480);
      vga.BeginPlaneAccess();
      for (int p = 0; p < platform::kPlaneCount; ++p) {
        vga.SelectPlane(p);
        for (int offset = 0; offset < platform::kPlaneBytes; ++offset) {
          vga.WritePlaneByte(static_cast<std::uint16_t>(offset),
                             static_cast<std::uint8_t>(offset * 37 + p * 101 + offset / 80));
        }
      }
      vga.SetPortLogging(true);
      vga.ClearPortLog();
    }
  }

  // Neither the planes nor the logs are reset between the cases of a test, so one difference can
  // make later cases fail too; look at the first failure. Comparing inside EXPECT_TRUE keeps whole
  // planes and logs out of the failure message.
  void ExpectSame(const std::string& what) {
    const VgaAdapter& got = toolkitHost.Vga();
    const VgaAdapter& want = referenceHost.Vga();
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      EXPECT_TRUE(got.PlaneData(p) == want.PlaneData(p)) << what << ": plane " << p;
    }
    EXPECT_TRUE(got.PortLog() == want.PortLog())
        << what << ": " << got.PortLog().size() << " port writes, want " << want.PortLog().size();
  }

  // Each box in turn, its colour `step` on from the last box's: every operation drawn on both
  // machines and compared.
  void EachBox(const std::vector<Box>& boxes, int step, const std::vector<Operation>& operations,
               int colour = 0) {
    for (const Box& b : boxes) {
      colour = (colour + step) % 17;
      for (const Operation& op : operations) {
        op.drawn(b, colour);
        op.reference(reference, b, colour);
        ExpectSame(op.name + (" " + Corners(b)));
      }
    }
  }

  // The hosts are declared before the toolkit and the reference built on them, because members are
  // constructed in this order and destroyed in reverse.
  hosts::MemoryHost toolkitHost;
  hosts::MemoryHost referenceHost;
  Toolkit toolkit{toolkitHost};
  Reference reference{referenceHost.Vga()};
};

// Off the screen on every side, negative, inverted, one pixel, one byte, the full screen,
// wrapping 16-bit ends.
const std::vector<Box> kBoxes = {
    {10, 20, 5, 30},
    {10, 30, 20, 20},
    {5, 5, 5, 5},
    {7, 7, 8, 7},
    {3, 0, 637, 479},
    {0, 0, 639, 479},
    {0, 100, 639, 100},
    {-5, -5, 3, 3},
    {630, 470, 700, 500},
    {-100, -50, -10, -1},
    {640, 10, 700, 20},
    {10, 480, 20, 500},
    {9, 3, 14, 9},
    {8, 40, 15, 41},
    {-32768, 200, 32767, 203},
    {100, -32768, 101, -32760},
    {203, 100, 242, 111},
};

TEST_F(SpanEquivalenceTest, FilledRectanglesAndSquaresWriteWhatPixelsWould) {
  EachBox(
      kBoxes, 5,
      {{"FillRect", [](const Box& b, int c) { FillRect(W(b.x1), W(b.y1), W(b.x2), W(b.y2), W(c)); },
        [](Reference& r, const Box& b, int c) { r.FillRect(b.x1, b.y1, b.x2, b.y2, c); }},
       {"FillSquare",
        [](const Box& b, int c) { FillSquare(W(b.x1), W(b.y1), W(b.x2 - b.x1), W(c + 3)); },
        [](Reference& r, const Box& b, int c) { r.FillSquare(b.x1, b.y1, b.x2 - b.x1, c + 3); }}});
}

TEST_F(SpanEquivalenceTest, HorizontalAndVerticalLinesWriteWhatPixelsWould) {
  EachBox(kBoxes, 0,
          {{"lines",
            [](const Box& b, int) {
              DrawLine(W(b.x1), W(b.y1), W(b.x2), W(b.y1), 9);
              DrawLine(W(b.x2), W(b.y1), W(b.x2), W(b.y2), 6);
            },
            [](Reference& r, const Box& b, int) {
              r.Row(W(b.x1), W(b.x2), W(b.y1), 9);
              r.VLine(W(b.x2), W(b.y1), W(b.y2), 6);
            }}});
}

// Slopes that keep a row's pixels in one byte, cross bytes, or change row every pixel, in
// every direction, from and to beyond the screen's edges.
TEST_F(SpanEquivalenceTest, SlopedLinesWriteWhatPixelsWould) {
  const std::vector<Box> lines = {
      {3, 5, 100, 9},       {100, 9, 3, 5},       {7, 0, 9, 479},          {0, 0, 639, 479},
      {639, 0, 0, 479},     {-20, -3, 30, 10},    {620, 470, 660, 490},    {5, 5, 6, 6},
      {8, 100, 15, 101},    {300, 200, 290, 150}, {-32768, 0, 32767, 479}, {10, -32768, 20, 32767},
      {240, 160, 400, 167}, {400, 167, 393, 320},
  };
  EachBox(lines, 7,
          {{"line", [](const Box& b, int c) { DrawLine(W(b.x1), W(b.y1), W(b.x2), W(b.y2), W(c)); },
            [](Reference& r, const Box& b, int c) { r.Line(b.x1, b.y1, b.x2, b.y2, c); }}},
          2);
}

TEST_F(SpanEquivalenceTest, ClearScreenWritesWhatBytesWould) {
  // The plane masks look at the low four bits alone, so 19 fills as 3 and -1 as 15.
  for (int colour : {3, 19, -1, 0}) {
    ClearScreen(W(colour));
    reference.ClearScreen(colour);
    ExpectSame("ClearScreen " + std::to_string(colour));
  }
}

TEST_F(SpanEquivalenceTest, TextWritesWhatPixelsWould) {
  struct Case {
    std::string text;
    int x, y;
  };
  std::string wraps(8200, '\xB1');  // at 16 bits its character 8192 would be at x 0 again
  // Character 8192 is 8 * 8192 = 65,536 pixels along, which is 0 in 16 bits. Drawn stops after 639
  // / 8 + 1 = 80 characters, so this different letter must not appear.
  wraps[8192] = 'A';
  const std::vector<Case> cases = {
      {"AB", 100, 50},     {"Hello", 636, 0}, {"Hello", -3, -5},   {"g_|", 5, 470},
      {"edge", 32760, 10}, {"", 10, 10},      {"\xDB\xB1 ", 1, 1}, {"up", 300, -32768},
      {"x", 639, 479},     {wraps, 0, 200},
  };
  int colour = 1;
  for (const Case& c : cases) {
    colour = (colour + 3) % 16;
    // 15 - colour flips all four bits, as 4 and 11 do, so text and background differ in every
    // plane.
    DrawTextOpaque(c.text, W(c.x), W(c.y), W(colour), W(15 - colour));
    reference.TextOpaque(c.text, c.x, c.y, colour, 15 - colour);
    ExpectSame("opaque text at " + std::to_string(c.x) + "," + std::to_string(c.y));
    DrawText(c.text, W(c.x + 3), W(c.y + 1), W(colour + 7));
    reference.Text(c.text, c.x + 3, c.y + 1, colour + 7);
    ExpectSame("text at " + std::to_string(c.x + 3) + "," + std::to_string(c.y + 1));
  }
}

// Odd edges, one byte, two bytes, one pixel, the screen's edges and corners, full rows with
// edges whole or not, clipped on every side, corners reversed, wholly off the screen (no
// passes either way), and the area a form of ten controls covers. The restore also marks
// as written the rectangle's rows and no others.
TEST_F(SpanEquivalenceTest, RestoredRectanglesWriteWhatPixelsWould) {
  for (const Box& b : {Box{221, 201, 420, 280}, Box{3, 3, 4, 4},         Box{9, 3, 14, 9},
                       Box{-10, -10, 5, 5},     Box{630, 470, 700, 500}, Box{0, 0, 639, 479},
                       Box{7, 0, 8, 479},       Box{5, 5, 5, 5},         Box{0, 0, 0, 0},
                       Box{639, 479, 639, 479}, Box{15, 7, 16, 7},       Box{0, 50, 100, 60},
                       Box{601, 10, 639, 20},   Box{0, 100, 639, 130},   Box{1, 2, 638, 3},
                       Box{-5, 470, 700, 479},  Box{637, -3, 660, 2},    Box{420, 280, 221, 201},
                       Box{700, 10, 800, 20},   Box{148, 98, 512, 302}}) {
    const SavedRect saved = SaveRect(W(b.x1), W(b.y1), W(b.x2), W(b.y2));
    const bool held = saved.x1 <= saved.x2;
    if (held) reference.Passes([](int) {});  // the save's passes; it writes nothing
    ClearScreen(5);
    reference.ClearScreen(5);
    const std::uint64_t before = toolkitHost.Vga().WriteCount();
    RestoreRect(saved);
    if (held) reference.Restore(saved);
    ExpectSame("rectangle " + Corners(b));
    for (int row = 0; row < platform::kScreenHeight; ++row) {
      const bool inside = held && row >= saved.y1 && row <= saved.y2;
      ASSERT_EQ(toolkitHost.Vga().RowWrittenSince(row, before), inside)
          << "rectangle " << Corners(b) << ", row " << row;
    }
  }
}

// The cursor shown over the busy screen, text drawn beneath it, and the cursor hidden: the
// planes, the port log and the saved pixels as the pixel-at-a-time cursor leaves them.
TEST_F(SpanEquivalenceTest, CursorSavesDrawsAndRestoresWhatPixelsWould) {
  struct Shape {
    int width, height;
    std::string picture;
  };
  std::string checks;  // clear and drawn pixels alternating, every colour
  // The odd width turns the alternation into a checkerboard: row 0 starts with a letter, and row
  // 1, at k = 17, with a blank.
  for (int k = 0; k < 17 * 3; ++k) checks += k % 2 != 0 ? ' ' : static_cast<char>('a' + k % 16);
  const Shape arrow{10, 10, std::string(ArrowPicture)};
  const Shape wide{17, 3, checks};
  const Shape dot{1, 1, "n"};
  const Shape bar{1024, 1, std::string(1024, 'o')};
  const Shape block{32, 32, std::string(1024, 'i')};
  const Shape empty{0, 40, ""};
  struct Case {
    Shape shape;
    int x, y;
  };
  const std::vector<Case> cases = {
      {arrow, 200, 150},   {arrow, 0, 0},     {arrow, 637, 475},  {arrow, 3, 5},
      {arrow, -4, -3},     {arrow, 635, 100}, {arrow, 32764, 10}, {arrow, -32768, 470},
      {arrow, 100, 32766}, {wide, 7, 1},      {wide, 629, 478},   {wide, -9, 200},
      {dot, 639, 479},     {dot, 0, 0},       {bar, -300, 10},    {bar, 101, 479},
      {block, 613, -7},    {block, 1, 455},   {empty, 10, 10},
  };
  int colour = 0;
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.shape.width) + "x" + std::to_string(c.shape.height) +
                              " at " + std::to_string(c.x) + "," + std::to_string(c.y);
    Reference::Cursor cursor{c.shape.width, c.shape.height, c.shape.picture, c.x, c.y, {}};
    SetCursorShape(W(c.shape.width), W(c.shape.height), 0, 0, c.shape.picture);
    MoveCursor(W(c.x), W(c.y));
    reference.ShowCursor(cursor);
    ExpectSame("shown " + where);
    // This refers to the toolkit's own buffer, so the checks after each text see its current
    // contents.
    const auto& saved = toolkit.cursor.saveUnder;
    // Only the entries of this shape are compared, since the toolkit's cursor lives on from case
    // to case while the reference's starts anew. The empty shape gives 0, and comparing no entries
    // succeeds.
    const auto size = static_cast<std::ptrdiff_t>(c.shape.width * c.shape.height);
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + size, cursor.saved.begin()))
        << "saved " << where;
    // Text over the cursor's left edge, over its middle, and off it.
    for (const auto& [dx, dy] : {std::pair{-5, -4}, std::pair{3, 2}, std::pair{-40, 30}}) {
      colour = (colour + 5) % 16;
      DrawTextBeneathCursor("Ab", W(c.x + dx), W(c.y + dy), W(colour), W(15 - colour));
      reference.TextBeneathCursor(cursor, "Ab", c.x + dx, c.y + dy, colour, 15 - colour);
      ExpectSame("text beneath " + where);
      EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + size, cursor.saved.begin()))
          << "saved under text " << where;
    }
    // The cursor has to be hidden before the next case sets another shape, because the reference's
    // next cursor starts with nothing shown.
    HideCursor();
    reference.HideCursor(cursor);
    ExpectSame("hidden " + where);
  }
}

}  // namespace
}  // namespace tesseral

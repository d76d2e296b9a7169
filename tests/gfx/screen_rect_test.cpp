#include "tesseral/gfx/screen_rect.h"

#include <algorithm>
#include <array>
#include <vector>

#include "support/toolkit_fixture.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/platform/key_table.h"
#include "tesseral/widgets/form.h"

namespace tesseral {
namespace {

using platform::PortWrite;
using testing::ToolkitTest;

int Busy(int x, int y) {
  return (x * 5 + y * 3 + x / 7) % 16;
}

class ScreenRectTest : public ToolkitTest {
 protected:
  ScreenRectTest() {
    for (int y = 0; y < platform::kScreenHeight; ++y) {
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        for (int p = 0; p < platform::kPlaneCount; ++p) {
          if (!(Busy(x, y) & (1 << p))) continue;
          busy_[p][y * 80 + x / 8] |= static_cast<std::uint8_t>(0x80 >> x % 8);
        }
      }
    }
  }
  // The busy pattern over the whole screen, a plane at a time.
  void PaintBusy() {
    platform::PlanarDisplay& display = Current().display;
    display.BeginPlaneAccess();
    for (int p = 0; p < platform::kPlaneCount; ++p) {
      display.SelectPlane(p);
      for (int i = 0; i < platform::kPlaneBytes; ++i) {
        display.WritePlaneByte(static_cast<std::uint16_t>(i),
                               busy_[p][static_cast<std::size_t>(i)]);
      }
    }
  }
  // After a save of the busy pattern, a clear to 9 and a restore: the busy pattern inside
  // (x1, y1)-(x2, y2) and 9 everywhere else.
  void ExpectRestoredOnly(int x1, int y1, int x2, int y2) {
    for (int y = 0; y < platform::kScreenHeight; ++y) {
      for (int x = 0; x < platform::kScreenWidth; ++x) {
        const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        ASSERT_EQ(Pixel(x, y), inside ? Busy(x, y) : 9) << x << "," << y;
      }
    }
  }

 private:
  std::array<platform::VgaAdapter::Plane, platform::kPlaneCount> busy_{};
};

// Each rectangle as given, and the part of it on the screen that the save and restore must
// put back with every colour of every pixel, and nothing around it.
TEST_F(ScreenRectTest, PutsBackThePartOnTheScreenAndNothingAroundIt) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;      // as given
    int ox1, oy1, ox2, oy2;  // the part on the screen
  };
  const Case cases[] = {
      {"neither edge on a byte boundary", 221, 201, 420, 280, 221, 201, 420, 280},
      {"whole bytes", 16, 8, 31, 9, 16, 8, 31, 9},
      {"within one byte", 3, 40, 5, 44, 3, 40, 5, 44},
      {"the last pixel of one byte and the first of the next", 7, 50, 8, 50, 7, 50, 8, 50},
      {"one pixel", 100, 100, 100, 100, 100, 100, 100, 100},
      {"the whole screen", 0, 0, 639, 479, 0, 0, 639, 479},
      {"corners in reverse order", 420, 280, 221, 201, 221, 201, 420, 280},
      {"over the top-left edges", -5, -7, 10, 12, 0, 0, 10, 12},
      {"over the bottom-right edges", 630, 470, 700, 500, 630, 470, 639, 479},
      {"the widest 16-bit span", -32768, 100, 32767, 101, 0, 100, 639, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.what << ": " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    PaintBusy();
    const SavedRect saved = SaveRect(Wrap16(c.x1), Wrap16(c.y1), Wrap16(c.x2), Wrap16(c.y2));
    ClearScreen(9);
    RestoreRect(saved);
    ExpectRestoredOnly(c.ox1, c.oy1, c.ox2, c.oy2);
  }
}

TEST_F(ScreenRectTest, EachDirectionIsFourPlanePassesAndOffTheScreenIsNone) {
  std::vector<PortWrite> passes = {{0x3CE, 4}, {0x3C4, 2}};
  for (std::uint8_t p = 0; p < 4; ++p) {
    passes.push_back({0x3CF, p});
    passes.push_back({0x3C5, static_cast<std::uint8_t>(1 << p)});
  }
  host.Vga().SetPortLogging(true);
  const SavedRect saved = SaveRect(221, 201, 420, 280);
  EXPECT_EQ(host.Vga().PortLog(), passes);
  host.Vga().ClearPortLog();
  RestoreRect(saved);
  EXPECT_EQ(host.Vga().PortLog(), passes);

  host.Vga().ClearPortLog();
  const std::uint64_t writes = host.Vga().WriteCount();
  for (const SavedRect& off :
       {SaveRect(640, 0, 700, 10), SaveRect(-20, -20, -1, 479), SaveRect(10, 480, 20, 490)}) {
    EXPECT_TRUE(off.bytes.empty());
    RestoreRect(off);
  }
  SavedRect forged = saved;
  forged.bytes.pop_back();
  RestoreRect(forged);  // not a copy of its rectangle: ignored
  forged = saved;
  forged.x2 = 640;
  RestoreRect(forged);
  EXPECT_TRUE(host.Vga().PortLog().empty());
  EXPECT_EQ(host.Vga().WriteCount(), writes);
}

// A form of ten controls over the busy screen, opened, closed by Escape at its first poll and
// put back, on two machines: one logging its port writes, one not. Each leaves every plane
// byte as it was and the other's planes frame by frame; the close marks as written the rows
// the form covered and no others; the logged run's port writes are whole plane passes, one
// made as the pixel-at-a-time passes make them.
TEST_F(ScreenRectTest, AFormsSaveAndRestoreLeaveThePlanesAsTheyWere) {
  using Planes = std::array<platform::VgaAdapter::Plane, platform::kPlaneCount>;
  struct Run {
    Planes before{}, after{};
    std::vector<Planes> frames;
    std::vector<PortWrite> log;
    std::uint64_t closing = 0;  // the write count at the form's last frame
    bool cancelled = false;
  };
  auto run = [this](hosts::MemoryHost& machine, bool logging) {
    Run r;
    PaintBusy();
    SetCursorShape(10, 10, 0, 0, ArrowPicture);
    MoveCursor(600, 440);
    for (int p = 0; p < platform::kPlaneCount; ++p) r.before[p] = machine.Vga().PlaneData(p);
    machine.Vga().SetPortLogging(logging);
    machine.Vga().ClearPortLog();
    machine.SetFrameHook([&r](hosts::MemoryHost& h) {
      if (h.Frames() == 1) h.Input().Key(platform::keystroke::kEscape);
      Planes now;
      for (int p = 0; p < platform::kPlaneCount; ++p) now[p] = h.Vga().PlaneData(p);
      r.frames.push_back(now);
      r.closing = h.Vga().WriteCount();
    });
    // Edges that share their bytes with the screen around the form.
    Form form(Rect{101, 53, 530, 250}, "Place");
    form.AddLabel(117, 77, "Name:");
    form.AddTextField(190, 74, 20, "Bread", 40);
    form.AddLabel(117, 101, "Where:");
    form.AddTextField(190, 98, 30, "Market");
    form.AddCheckBox(117, 124, "Pinned", true);
    form.AddRadioGroup(117, 144, {"Plain", "Urgent", "Later"}, 2);
    form.AddButtons(117, 216, {"OK", "Cancel", "Help", "More"}, 0, 1);
    EXPECT_EQ(form.Count(), 10);
    // What the form covers: its area and each control with its frame, two pixels round.
    int top = form.Area().y1, bottom = form.Area().y2;
    for (ControlId id = 0; id < form.Count(); ++id) {
      top = std::min(top, form.Bounds(id).y1 - 2);
      bottom = std::max(bottom, form.Bounds(id).y2 + 2);
    }
    r.cancelled = form.Run().cancelled;
    machine.SetFrameHook(nullptr);
    for (int p = 0; p < platform::kPlaneCount; ++p) r.after[p] = machine.Vga().PlaneData(p);
    r.log = machine.Vga().PortLog();
    for (int row = 0; row < platform::kScreenHeight; ++row) {
      const bool covered = row >= top && row <= bottom;
      const bool cursor = row >= 440 && row < 450;  // hidden and shown again round the close
      EXPECT_EQ(machine.Vga().RowWrittenSince(row, r.closing), covered || cursor) << "row " << row;
    }
    return r;
  };
  const Run logged = run(host, true);
  hosts::MemoryHost quiet;
  const Toolkit quietToolkit{quiet};
  quiet.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  const Run unlogged = run(quiet, false);

  for (const Run* r : {&logged, &unlogged}) {
    EXPECT_TRUE(r->cancelled) << "closed by Escape";
    EXPECT_TRUE(r->after == r->before) << "every plane byte put back";
    EXPECT_GT(r->frames.size(), 1u);
  }
  EXPECT_TRUE(logged.frames == unlogged.frames) << "the same planes at every frame";
  EXPECT_TRUE(unlogged.log.empty());
  // Each pass: the two index writes, then the data writes of planes 0..3 in order.
  ASSERT_FALSE(logged.log.empty());
  ASSERT_EQ(logged.log.size() % 10, 0u);
  for (std::size_t i = 0; i < logged.log.size(); i += 10) {
    ASSERT_EQ(logged.log[i], (PortWrite{0x3CE, 4})) << "write " << i;
    ASSERT_EQ(logged.log[i + 1], (PortWrite{0x3C4, 2})) << "write " << i + 1;
    for (std::uint8_t p = 0; p < 4; ++p) {
      ASSERT_EQ(logged.log[i + 2 + 2 * p], (PortWrite{0x3CF, p}));
      ASSERT_EQ(logged.log[i + 3 + 2 * p], (PortWrite{0x3C5, static_cast<std::uint8_t>(1 << p)}));
    }
  }
}

}  // namespace
}  // namespace tesseral

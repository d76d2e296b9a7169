#include "demo/launch_screen.h"

#include <algorithm>

#include "demo/about_box.h"
#include "demo/dialogs.h"
#include "demo/spin.h"
#include "demo/status_lines.h"
#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/key_codes.h"
#include "tesseral/widgets/pictures.h"

namespace tesseral::demo {

namespace {

// Entries, in the order they are defined.
constexpr std::int16_t kExit = 1;
constexpr std::int16_t kAbout = 2;
constexpr std::int16_t kColourControl = 3;
constexpr std::int16_t kMenuPicture = 4;
constexpr std::int16_t kSpin = 5;
constexpr std::int16_t kFirstSlot = 1;
constexpr std::int16_t kLastSlot = 10;

// The colour grid: below a 9-row title band, 4 rows of 5 pixels by 4 columns of 7.
constexpr int kTitleRows = 9;
constexpr int kCellRows = 5;
constexpr int kCellColumns = 7;
constexpr int kGridSide = 4;

void DefineEntries() {
  SetBtn(kExit, 595, 1, 635, 15, 13, 9, "eXit");
  RegisterBtn(kExit, ButtonKind::kText);
  SetBtn(kAbout, 545, 1, 593, 17, 15, 4, "About");
  RegisterBtn(kAbout, ButtonKind::kText);
  SetBtn(kSpin, 503, 1, 543, 19, 14, 8, "Spin");
  RegisterBtn(kSpin, ButtonKind::kText);
  SetBtn(kColourControl, 1, 3, 29, 31, 2, 32, "~colorcontrol");
  RegisterBtn(kColourControl, ButtonKind::kPicture);
  SetBtn(kMenuPicture, 31, 19, 46, 31, 0, 0, "~menu");
  RegisterBtn(kMenuPicture, ButtonKind::kPicture);
}

// The colour of the grid cell under a point of the colour-control picture, measured from
// its top-left corner; -1 on the title band. Each border column goes with the cell to its
// right, so the last column (28), which has no cell to its right, goes with the row's last
// cell rather than naming colour 4 x row + 4 of the next row.
std::int16_t GridColour(int dx, int dy) {
  if (dy < kTitleRows) return -1;
  const int column = std::clamp(dx / kCellColumns, 0, kGridSide - 1);
  const int row = std::clamp((dy - kTitleRows) / kCellRows, 0, kGridSide - 1);
  return static_cast<std::int16_t>(kGridSide * row + column);
}

void Redraw() {
  DrawButtons(kFirstSlot, kLastSlot);
  DrawPictures(kFirstSlot, kLastSlot);
}

// A click on the colour control: a grid cell sets the background and the screen is built
// again on it; the title band opens the colour list.
void ColourControlClicked() {
  const WidgetState& w = Widgets();
  const BtnRec& picture = w.Btns[kColourControl];
  const int dx = w.MouseX + w.HotX - picture.x1;
  const int dy = w.MouseY + w.HotY - picture.y1;
  const std::int16_t colour = GridColour(dx, dy);
  if (colour < 0) {
    ColorSelect();
  } else {
    SetBackColor(colour);
    ClearScreen(w.BackColor);
    ShowCursor();  // the clear wiped the cursor's picture: shown again, not hidden first
  }
  Redraw();
}

}  // namespace

std::int16_t LaunchScreen() {
  const WidgetState& w = Widgets();
  platform::Host& host = Current().host;
  std::int16_t result = kLeaveProgram;
  DefineEntries();
  DrawButtons(1, 7);
  DrawPictures(1, 7);

  bool running = true;
  while (running) {
    std::int16_t hit = PollButtons();
    const std::int16_t key = GetKey();
    ShowShiftState(host.ShiftState());
    if (hit == 0 && key == 0) continue;
    ShowKeyCode(key);

    if (key == keys::kAltX || key == keys::kAltF4) {
      hit = kExit;
      ClickByKey();
    } else if (key == keys::kAltA) {
      hit = kAbout;
      ClickByKey();
    }
    if (w.LeftBtn != 1) continue;

    switch (hit) {
      case kExit:
        PressButton(kExit);
        WaitRelease();
        running = false;
        break;
      case kAbout:
        PressButton(kAbout);
        AboutBox();
        PressButton(-kAbout);
        break;
      case kColourControl:
        ColourControlClicked();
        break;
      case kMenuPicture:
        result = kToMenuScreen;  // at once: neither pressed nor waited for
        running = false;
        break;
      case kSpin:
        PressButton(kSpin);
        Spin();
        PressButton(-kSpin);
        break;
      default:
        break;
    }
  }

  for (std::int16_t slot = kFirstSlot; slot <= kLastSlot; ++slot) DeleteButton(slot);
  ClearScreen(w.BackColor);
  ShowCursor();
  return result;
}

}  // namespace tesseral::demo

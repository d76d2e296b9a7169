#include "tesseral/widgets/menus.h"

#include <array>
#include <span>

#include "tesseral/buttons/button_looks.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/widgets/btns.h"

namespace tesseral {

namespace {

enum class Layout { kBar, kColumn };

// Where a menu lies: a fixed area, or (for a drop-down menu) below an item of the bar.
struct MenuEntry {
  std::string_view name;
  std::int16_t header;
  std::int16_t labelColour;
  std::int16_t backColour;
  Layout layout;
  std::int16_t dropsFrom;       // the bar item a drop-down menu starts under; 0 for a fixed area
  std::int16_t x1, x2, y1, y2;  // the fixed area; of a drop-down menu only x2, as its width
  std::span<const std::string_view> labels;
};

constexpr std::int16_t kBarHeader = 20;
constexpr std::int16_t kDropHeader = 30;
constexpr std::int16_t kBarMouse = 22;
constexpr std::int16_t kBarBoxes = 24;
constexpr int kItemHeight = 13;  // one more row than a glyph draws
constexpr int kCharWidth = 8;

constexpr std::array<std::string_view, 5> kMainLabels = {" eXit", " Mouse", " Colors", " Boxes",
                                                         " About"};
constexpr std::array<std::string_view, 7> kBoxesLabels = {" Blue",    " Green",  " Cyan", " Red",
                                                          " Magenta", " Yellow", " White"};
constexpr std::array<std::string_view, 4> kMouseLabels = {" Default Arrow", " Target",
                                                          " Little Arrow", " Carat"};
// The palette in order 0..15.
constexpr std::array<std::string_view, 16> kColourLabels = {
    " Dark Black",   " Dark Blue",      " Dark Green",    " Dark Cyan",
    " Dark Red",     " Dark Magenta",   " Dark Yellow",   " Dark White",
    " Bright Black", " Bright Blue",    " Bright Green",  " Bright Cyan",
    " Bright Red",   " Bright Magenta", " Bright Yellow", " Bright White"};

constexpr std::array<MenuEntry, 4> kCatalogue = {{
    {"Main", kBarHeader, 1, 7, Layout::kBar, 0, 1, 638, 1, 12, kMainLabels},
    {"MainBoxes", kDropHeader, 1, 7, Layout::kColumn, kBarBoxes, 0, 79, 0, 0, kBoxesLabels},
    {"MainMouse", kDropHeader, 1, 7, Layout::kColumn, kBarMouse, 0, 120, 0, 0, kMouseLabels},
    {"Colorselect", kDropHeader, 1, 11, Layout::kColumn, 0, 10, 144, 100, 328, kColourLabels},
}};

const MenuEntry* Find(std::string_view name) {
  for (const MenuEntry& entry : kCatalogue) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Characters of a label as a record stores it: cut to 32, trailing blanks not counted.
int StoredLength(std::string_view label) {
  return static_cast<int>(TrimTrailingBlanks(label.substr(0, kBtnTextLength)).size());
}

// Registers the items of the named menu as menu items; 0 for a name outside the catalogue.
std::int16_t BuildAndRegister(std::string_view name) {
  const std::int16_t h = MenuCatalogue(name);
  if (h == 0) return 0;
  const BtnRec& header = Widgets().Btns[h];
  for (int i = header.paramA; i <= header.paramB; ++i) RegisterBtn(Wrap16(i), "menu");
  return h;
}

}  // namespace

std::int16_t MenuCatalogue(std::string_view name) {
  const MenuEntry* menu = Find(name);
  if (menu == nullptr) return 0;
  auto& btns = Widgets().Btns;
  const int count = static_cast<int>(menu->labels.size());
  const std::int16_t first = Wrap16(menu->header + 1);
  const std::int16_t last = Wrap16(menu->header + count);

  std::int16_t x1 = menu->x1, x2 = menu->x2, y1 = menu->y1, y2 = menu->y2;
  if (menu->dropsFrom != 0) {
    // Below the bar, whose items all share the bottom row of " Boxes". The bottom edge is
    // the last item's, so that painting the header's area stops where the items end instead
    // of where the previous user of the header left it.
    x1 = btns[menu->dropsFrom].x1;
    x2 = Wrap16(x1 + menu->x2);
    y1 = Wrap16(btns[kBarBoxes].y2 + 1);
    y2 = Wrap16(y1 + kItemHeight * count);
  }
  SetBtn(menu->header, x1, y1, x2, y2, first, last, name);

  int x = x1 + kCharWidth;
  int y = y1;
  for (int k = 0; k < count; ++k) {
    const std::string_view label = menu->labels[static_cast<std::size_t>(k)];
    std::int16_t ix1 = x1, ix2 = x2, iy1 = y1, iy2 = y2;
    if (menu->layout == Layout::kBar) {
      // Each item starts on the column where the one before ends.
      ix1 = Wrap16(x);
      x = ix1 + kCharWidth * StoredLength(label) + kCharWidth;
      ix2 = Wrap16(x);
    } else {
      iy1 = Wrap16(y + 1);
      y = Wrap16(y + kItemHeight);
      iy2 = Wrap16(y);
    }
    SetBtn(Wrap16(first + k), ix1, iy1, ix2, iy2, menu->labelColour, menu->backColour, label);
  }
  return menu->header;
}

std::int16_t OpenMenu(std::string_view name) {
  const std::int16_t h = BuildAndRegister(name);
  if (h == 0) return 0;
  const BtnRec header = Widgets().Btns[h];
  {
    const CursorHidden hidden;
    FillRect(header.x1, header.y1, header.x2, header.y2, Widgets().Btns[header.paramA].paramB);
  }
  DrawButtons(header.paramA, header.paramB);
  return h;
}

std::int16_t MenuButtons(std::string_view name) {
  const std::int16_t h = BuildAndRegister(name);
  if (h == 0) return 0;
  const BtnRec& header = Widgets().Btns[h];
  DrawButtons(header.paramA, header.paramB);
  return h;
}

}  // namespace tesseral

#include "tesseral/widgets/menus.h"

#include <array>
#include <iterator>
#include <span>
#include <string>
#include <utility>

#include "tesseral/buttons/button_looks.h"
#include "tesseral/core/toolkit.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/state/button_slots.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/records.h"
#include "tesseral/widgets/typed.h"

namespace tesseral {

namespace {

// How a menu is built, the catalogue's or a program's own. A fixed area for a bar or a
// column; a drop-down takes its left edge from the bar item `below` and its top from the
// bottom of the bar item `rowFrom`.
struct MenuShape {
  std::int16_t header;
  std::int16_t labelColour;
  std::int16_t backColour;
  MenuLayout layout;
  std::int16_t below;
  std::int16_t rowFrom;
  std::int16_t width;
  Rect area;
};

// A menu of the built-in catalogue.
struct MenuEntry {
  std::string_view name;
  MenuShape shape;
  std::span<const std::string_view> labels;
};

constexpr std::int16_t kBarHeader = records::kMainBar;
constexpr std::int16_t kDropHeader = records::kDropDown;
constexpr std::int16_t kBarMouse = 22;
constexpr std::int16_t kBarBoxes = 24;
constexpr int kItemHeight = 13;  // one more row than a glyph draws
constexpr int kCharWidth = 8;
constexpr int kLastClickableRecord = kButtonSlots - 1;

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

// Both drop-down menus take their top from " Boxes": the bar's items share one bottom row.
constexpr std::array<MenuEntry, 4> kCatalogue = {{
    {"Main", {kBarHeader, 1, 7, MenuLayout::kBar, 0, 0, 0, {1, 1, 638, 12}}, kMainLabels},
    {"MainBoxes",
     {kDropHeader, 1, 7, MenuLayout::kDropDown, kBarBoxes, kBarBoxes, 79, {}},
     kBoxesLabels},
    {"MainMouse",
     {kDropHeader, 1, 7, MenuLayout::kDropDown, kBarMouse, kBarBoxes, 120, {}},
     kMouseLabels},
    {"Colorselect",
     {kDropHeader, 1, 11, MenuLayout::kColumn, 0, 0, 0, {10, 100, 144, 328}},
     kColourLabels},
}};

const MenuEntry* FindBuiltIn(std::string_view name) {
  for (const MenuEntry& entry : kCatalogue) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

MenuDefinition* FindOwn(std::string_view name) {
  for (MenuDefinition& menu : WidgetRecord().ownMenus) {
    if (menu.name == name) return &menu;
  }
  return nullptr;
}

// Characters of a label as a record stores it: cut to 32, trailing blanks not counted.
int StoredLength(std::string_view label) {
  return static_cast<int>(TrimTrailingBlanks(label.substr(0, kBtnTextLength)).size());
}

// Below the bar item. The bottom edge is the last item's, so that painting the header's area
// stops where the items end instead of where the previous user of the header left it.
Rect DropDownArea(std::int16_t below, std::int16_t rowFrom, std::int16_t width, int count) {
  const auto& btns = Widgets().Btns;
  const std::int16_t x1 = btns[below].x1;
  const std::int16_t y1 = Wrap16(btns[rowFrom].y2 + 1);
  return {x1, y1, Wrap16(x1 + width), Wrap16(y1 + kItemHeight * count)};
}

// Fills the header and item records; labels is any range of strings.
template <class Labels>
std::int16_t Fill(std::string_view name, const MenuShape& shape, const Labels& labels) {
  const int count = static_cast<int>(std::size(labels));
  const std::int16_t header = shape.header;
  const MenuLayout layout = shape.layout;
  const std::int16_t labelColour = shape.labelColour, backColour = shape.backColour;
  const Rect area = layout == MenuLayout::kDropDown
                        ? DropDownArea(shape.below, shape.rowFrom, shape.width, count)
                        : shape.area;
  const std::int16_t first = Wrap16(header + 1);
  const std::int16_t last = Wrap16(header + count);
  SetBtn(header, area.x1, area.y1, area.x2, area.y2, first, last, name);

  int x = area.x1 + kCharWidth;
  int y = area.y1;
  int k = 0;
  for (const auto& item : labels) {
    const std::string_view label = item;
    Rect r = area;
    if (layout == MenuLayout::kBar) {
      // Each item starts on the column where the one before ends.
      r.x1 = Wrap16(x);
      x = r.x1 + kCharWidth * StoredLength(label) + kCharWidth;
      r.x2 = Wrap16(x);
    } else {
      r.y1 = Wrap16(y + 1);
      y = Wrap16(y + kItemHeight);
      r.y2 = Wrap16(y);
    }
    SetBtn(Wrap16(first + k), r.x1, r.y1, r.x2, r.y2, labelColour, backColour, label);
    ++k;
  }
  return header;
}

// Registers the items of the named menu as menu items; 0 for a name outside the catalogue.
std::int16_t BuildAndRegister(std::string_view name) {
  const std::int16_t h = MenuCatalogue(name);
  if (h == 0) return 0;
  const BtnRec& header = Widgets().Btns[h];
  for (int i = header.paramA; i <= header.paramB; ++i)
    RegisterBtn(Wrap16(i), ButtonKind::kMenuItem);
  return h;
}

// The longest run of records TakeRecords could hand out now.
int LongestFreeRun() {
  for (int count = kLastClickableRecord; count > 0; --count) {
    const RecordRange range = TakeRecords(count, "a menu being measured");
    if (range.Empty()) continue;
    ReleaseRecords(range);
    return count;
  }
  return 0;
}

// Whether the menu's items are registered in their slots: it is open on the screen.
bool IsOpen(const MenuDefinition& menu) {
  const int last = menu.header + static_cast<int>(menu.labels.size());
  for (int i = menu.header + 1; i <= last && i < kButtonSlots; ++i) {
    if (i > 0 && Current().buttons[static_cast<std::size_t>(i)].kind != 0) return true;
  }
  return false;
}

// Why the menu could not be built, or an empty string.
std::string Unfit(const MenuDefinition& menu) {
  const int count = static_cast<int>(menu.labels.size());
  if (menu.name.empty()) return "the menu has no name";
  if (count == 0) return "the menu has no items";
  // Too long for the clickable records, or for any free run of them (PlaceMenu found none
  // and left the header at 0): that is the cause, not the header.
  const std::string quoted = "the menu \"" + menu.name + "\"";
  if (count + 1 > kLastClickableRecord) {
    return quoted + " needs " + std::to_string(count + 1) + " records for its header and " +
           std::to_string(count) + " items, more than the " + std::to_string(kLastClickableRecord) +
           " that can be clicked";
  }
  if (menu.header < 1 && count + 1 > LongestFreeRun()) {
    return quoted + " needs " + std::to_string(count + 1) +
           " consecutive free records for its header and items, and no free run is that long";
  }
  if (menu.header < 1) return "its header record " + std::to_string(menu.header) + " is below 1";
  if (menu.header + count > kLastClickableRecord) {
    return "its items reach record " + std::to_string(menu.header + count) +
           ", past the last button slot, " + std::to_string(kLastClickableRecord);
  }
  if (menu.layout == MenuLayout::kDropDown) {
    if (menu.below < 1 || menu.below >= kBtnRecords) {
      return "it drops below record " + std::to_string(menu.below) + ", outside 1.." +
             std::to_string(kBtnRecords - 1);
    }
    if (menu.width < 0) return "its width is negative";
  }
  return {};
}

std::string OwnerName(std::string_view menu) {
  return "the menu \"" + std::string(menu) + "\"";
}

RecordRange RecordsOf(const MenuDefinition& menu) {
  return {menu.header, Wrap16(menu.header + static_cast<int>(menu.labels.size()))};
}

}  // namespace

std::int16_t MenuCatalogue(std::string_view name) {
  if (const MenuEntry* menu = FindBuiltIn(name)) return Fill(name, menu->shape, menu->labels);
  if (const MenuDefinition* menu = FindOwn(name)) {
    // A program's drop-down takes its top from the item it hangs below.
    const MenuShape shape{menu->header, menu->labelColor, menu->backColor, menu->layout,
                          menu->below,  menu->below,      menu->width,     MenuArea(*menu)};
    return Fill(name, shape, menu->labels);
  }
  return 0;
}

Outcome AddMenu(const MenuDefinition& menu) {
  if (FindBuiltIn(menu.name) != nullptr) {
    return Outcome::Refused("\"" + menu.name + "\" is a menu of the built-in catalogue");
  }
  if (std::string why = Unfit(menu); !why.empty()) return Outcome::Refused(std::move(why));
  MenuDefinition* own = FindOwn(menu.name);
  // A second menu of the name replaces the program's own only while that one is closed:
  // the slots of an open one would be left on records given back to be taken again.
  if (own != nullptr && IsOpen(*own)) {
    return Outcome::Refused(
        "a menu named \"" + menu.name + "\" is open (records " + std::to_string(own->header) +
        ".." + std::to_string(RecordsOf(*own).last) + "); close it before replacing it");
  }
  // The menu's records of before are its own to use again; a refusal keeps them taken.
  const std::string owner = OwnerName(menu.name);
  if (own != nullptr) ReleaseRecords(RecordsOf(*own));
  if (Outcome claimed = ClaimRecords(RecordsOf(menu), owner); !claimed) {
    if (own != nullptr) (void)ClaimRecords(RecordsOf(*own), owner);
    return Outcome::Refused("the menu \"" + menu.name + "\" needs records " +
                            std::to_string(menu.header) + ".." +
                            std::to_string(RecordsOf(menu).last) + ", but " + claimed.Reason());
  }
  if (own != nullptr) {
    *own = menu;
  } else {
    WidgetRecord().ownMenus.push_back(menu);
  }
  return Outcome::Done();
}

std::int16_t PlaceMenu(MenuDefinition& menu) {
  const int count = static_cast<int>(menu.labels.size()) + 1;
  const RecordRange range = TakeRecords(count, "a menu being placed");
  if (range.Empty()) return 0;
  ReleaseRecords(range);
  menu.header = range.first;
  return menu.header;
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

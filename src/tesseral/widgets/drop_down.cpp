/*
 * Opens a menu with its first item pressed and loops on mouse and keys until an item is chosen,
 * Escape is read or, if the caller asks for it, a press lands outside. Arrow keys and Enter are
 * turned into presses on an item and share the mouse's branch. RunDropDown returns with the menu
 * still open, and the caller must pass the result to CloseDropDown, which deletes the item slots
 * and puts back any saved pixels.
 */
#include "tesseral/widgets/drop_down.h"
#include "tesseral/core/toolkit.h"

#include <algorithm>

#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/key_codes.h"
#include "tesseral/widgets/menus.h"

namespace tesseral {

namespace {

// The menu's area and its items' rectangles together, for a menu whose items reach outside
// its area.
SavedRect SaveMenuArea(std::int16_t h) {
  const auto& btns = Widgets().Btns;
  const BtnRec& header = btns[h];
  int x1 = std::min(header.x1, header.x2), x2 = std::max(header.x1, header.x2);
  int y1 = std::min(header.y1, header.y2), y2 = std::max(header.y1, header.y2);
  // An area of x 100..180 with an item reaching 200 is saved as 100..200. Both corners are
  // compared, as they may come in either order.
  for (int i = header.paramA; i <= header.paramB; ++i) {
    const BtnRec& item = btns[static_cast<std::size_t>(i)];
    x1 = std::min({x1, int{item.x1}, int{item.x2}});
    x2 = std::max({x2, int{item.x1}, int{item.x2}});
    y1 = std::min({y1, int{item.y1}, int{item.y2}});
    y2 = std::max({y2, int{item.y1}, int{item.y2}});
  }
  const CursorHidden hidden;
  return SaveRect(Wrap16(x1), Wrap16(y1), Wrap16(x2), Wrap16(y2));
}

}  // namespace

DropDown RunDropDown(std::string_view name, OutsideClick outside) {
  return RunDropDown(name, outside, Underneath::kCleared);
}

DropDown RunDropDown(std::string_view name, OutsideClick outside, Underneath underneath) {
  WidgetState& w = WidgetRecord();
  DropDown menu;
  if (underneath == Underneath::kRestored) {
    // Built first without drawing, to know the area it will cover.
    const std::int16_t built = MenuCatalogue(name);
    if (built == 0) return menu;
    menu.underneath = underneath;
    menu.covered = SaveMenuArea(built);
  }
  const std::int16_t h = MenuButtons(name);
  if (h == 0) return menu;
  menu.first = w.Btns[h].paramA;
  menu.last = w.Btns[h].paramB;
  // The caller closes the menu it got; an exception from the poll hook closes it here.
  const OnUnwind closing([&menu] { CloseDropDown(menu); });
  std::int16_t cur = menu.first;
  PressButton(cur);
  // Without the wait that click, still held, would count as a press in the loop.
  WaitRelease();  // the menu was opened by a click
  while (true) {
    std::int16_t hit = ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
    const std::int16_t key = GetKey();
    if (key == keys::kUp) {
      w.LeftBtn = 1;
      hit = cur > menu.first ? Wrap16(cur - 1) : menu.last;
    } else if (key == keys::kDown) {
      w.LeftBtn = 1;
      hit = cur < menu.last ? Wrap16(cur + 1) : menu.first;
    } else if (key == keys::kEscape) {
      return menu;
    } else if (key == keys::kEnter) {
      w.LeftBtn = 1;
      hit = cur;
    }
    if (w.LeftBtn != 1) continue;
    if (hit >= menu.first && hit <= menu.last) {
      // One press selects an item and a further one chooses it; the first item starts selected, so
      // there a single press is enough.
      if (hit == cur) {
        menu.chosen = hit;
        return menu;
      }
      PressButton(Wrap16(-cur));
      cur = hit;
      PressButton(hit);
      // Otherwise the next poll would find the button still down, now on the selected item, and
      // choose it.
      WaitRelease();
    } else if (outside == OutsideClick::kCloses) {
      return menu;
    }
  }
}

void CloseDropDown(const DropDown& menu) {
  // Slots go first, so that the saved pixels cover whatever the deletions paint.
  for (int i = menu.first; i <= menu.last; ++i) DeleteButton(Wrap16(i));
  if (menu.underneath == Underneath::kRestored) {
    const CursorHidden hidden;
    RestoreRect(menu.covered);
  }
}

}  // namespace tesseral

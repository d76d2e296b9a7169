#include "tesseral/core/toolkit.h"
#include "tesseral/widgets/drop_down.h"

#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/key_codes.h"
#include "tesseral/widgets/menus.h"

namespace tesseral {

DropDown RunDropDown(std::string_view name, OutsideClick outside) {
  WidgetState& w = WidgetRecord();
  DropDown menu;
  const std::int16_t h = MenuButtons(name);
  if (h == 0) return menu;
  menu.first = w.Btns[h].paramA;
  menu.last = w.Btns[h].paramB;
  std::int16_t cur = menu.first;
  PressButton(cur);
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
      if (hit == cur) {
        menu.chosen = hit;
        return menu;
      }
      PressButton(Wrap16(-cur));
      cur = hit;
      PressButton(hit);
      WaitRelease();
    } else if (outside == OutsideClick::kCloses) {
      return menu;
    }
  }
}

void CloseDropDown(const DropDown& menu) {
  for (int i = menu.first; i <= menu.last; ++i) DeleteButton(Wrap16(i));
}

}  // namespace tesseral

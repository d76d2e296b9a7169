// The loop of a drop-down menu: one item highlighted, moved by Up, Down and clicks, and
// chosen by Enter or a click on the highlighted item.
#pragma once

#include <cstdint>
#include <string_view>

#include "tesseral/gfx/screen_rect.h"
#include "tesseral/widgets/btns.h"

namespace tesseral {

// How a click outside the menu's items is taken.
enum class OutsideClick { kCloses, kIgnored };

// An open drop-down menu: its item records and the one chosen, 0 when it was left.
struct DropDown {
  std::int16_t first = 0;
  std::int16_t last = -1;
  std::int16_t chosen = 0;
  Underneath underneath = Underneath::kCleared;
  SavedRect covered{};  // what the menu's area held, when it is to be put back
};

// Builds the named menu with MenuButtons, highlights its first item and waits for
// the button that opened it to come up, then runs until an item is chosen or the menu is
// left: by Escape, or by a click outside the items when `outside` is kCloses. The items stay
// registered and drawn, so the caller can act on the choice with the menu still shown. A name
// outside the catalogue runs nothing and chooses nothing.
DropDown RunDropDown(std::string_view name, OutsideClick outside);
// The same; with Underneath::kRestored the menu's area is saved before the items are drawn,
// and CloseDropDown puts it back.
DropDown RunDropDown(std::string_view name, OutsideClick outside, Underneath underneath);
// Deletes the menu's items, which vanish into ScreenBackground, or, for a menu run with
// Underneath::kRestored, leave what its area held before it opened.
void CloseDropDown(const DropDown& menu);

}  // namespace tesseral

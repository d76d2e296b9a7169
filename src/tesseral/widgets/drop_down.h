// The loop of a drop-down menu: one item highlighted, moved by Up, Down and clicks, and
// chosen by Enter or a click on the highlighted item.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesseral {

// How a click outside the menu's items is taken.
enum class OutsideClick { kCloses, kIgnored };

// An open drop-down menu: its item records and the one chosen, 0 when it was left.
struct DropDown {
  std::int16_t first = 0;
  std::int16_t last = -1;
  std::int16_t chosen = 0;
};

// Builds the named menu with MenuButtons, highlights its first item and waits for
// the button that opened it to come up, then runs until an item is chosen or the menu is
// left: by Escape, or by a click outside the items when `outside` is kCloses. The items stay
// registered and drawn, so the caller can act on the choice with the menu still shown. A name
// outside the catalogue runs nothing and chooses nothing.
DropDown RunDropDown(std::string_view name, OutsideClick outside);
// Deletes the menu's items, which vanish into ScreenBackground.
void CloseDropDown(const DropDown& menu);

}  // namespace tesseral

// The menu catalogue and the opening of menus.
//
// A menu is a header record of Btns, never registered, that holds the menu's area, in
// paramA and paramB its first and last item record, and its name; the item records follow
// it, each with its rectangle, label colour (paramA), background colour (paramB) and label.
// The catalogue's menus:
//   "Main"         header 20, items 21..25, a bar along the top of the screen
//   "MainBoxes"    header 30, items 31..37, dropping from the bar's " Boxes" item
//   "MainMouse"    header 30, items 31..34, dropping from the bar's " Mouse" item
//   "Colorselect"  header 30, items 31..46, the 16 colours, at a fixed place
// The three vertical menus share header 30, so building one overwrites the one before, and
// the drop-down menus take their place from the bar, so "Main" is laid out first. Names are
// compared exactly. No operation waits for input: the caller runs the menu's loop.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesseral {

// Fills the header and item records of the named menu and returns the header's index;
// registers and draws nothing. A name outside the catalogue changes nothing and returns 0.
std::int16_t MenuCatalogue(std::string_view name);
// Builds the menu, registers its items as menu items, paints the header's area in the first
// item's background colour and draws the items. Returns the header index, or 0 (nothing
// done) for a name outside the catalogue.
std::int16_t OpenMenu(std::string_view name);
// The same without painting the area.
std::int16_t MenuButtons(std::string_view name);

}  // namespace tesseral

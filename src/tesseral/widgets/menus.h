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
// compared exactly. No operation waits for input: the caller runs the menu's loop (or
// RunMenuBar and RunDropDown run it).
//
// A program adds menus of its own with AddMenu; they are built, opened and run like the
// catalogue's.
#pragma once

#include <cstdint>
#include <string_view>

#include "tesseral/core/types.h"
#include "tesseral/state/widget_state.h"

namespace tesseral {

// Adds the menu to the catalogue, or replaces the program's own menu of that name, and takes
// its header and item records (widgets/records.h) for it. Refused, nothing changed, with the
// reason, for an empty name, a name of the built-in catalogue, no items, a header below 1 or
// items past record 150 (the last that can be clicked), records that a widget always
// reserves or that are taken by another menu, a form or the program (TakeRecords), and a
// drop-down below a record outside 1..151 or of negative width.
Outcome AddMenu(const MenuDefinition& menu);
// Takes no records: sets menu.header to the first of a free run for the header and its
// items (from record 1 upwards), and returns it; 0, with nothing changed, when none is free.
std::int16_t PlaceMenu(MenuDefinition& menu);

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

// The selection list: a modal column of radio buttons, one of them selected, with "OK" and
// "Quit" along the bottom of a sunken frame.
//
// The list shows the items of a catalogue menu (see menus.h) inside the header's rectangle
// widened to a frame, 4 pixels on the left and 2 on the other sides, whose face is the
// first item's background colour. The items take their own button slots as radio buttons
// and the two buttons take slots 121 ("OK") and 122 ("Quit") while the list is open.
#pragma once

#include <cstdint>
#include <string_view>

#include "tesseral/widgets/btns.h"

namespace tesseral {

// Shows the named menu's items with item number `initial` (1 = the first) selected and
// returns the number of the item selected when the user chooses "OK" (or Enter, Space), or
// `initial` when the user chooses "Quit" (or Escape). Up and Down move the selection round
// the list; a left click, or the button held down over an item, selects it. The list closes
// on the press, without waiting for the release, and leaves its area in BackColor. A start
// number outside the list starts with the nearest end of the list selected; a name outside
// the catalogue shows nothing and returns `initial`. Expects the cursor shown.
std::int16_t ChooseList(std::string_view name, std::int16_t initial);
// The same; with Underneath::kRestored the frame's area is saved when the list opens and put
// back when it closes, instead of being filled with BackColor.
std::int16_t ChooseList(std::string_view name, std::int16_t initial, Underneath underneath);

}  // namespace tesseral

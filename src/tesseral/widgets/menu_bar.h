// The loop of a menu bar, worked with the mouse or the keyboard.
//
// A press on an item selects it (drawn pressed) and waits for the button to come up; a press
// on the selected item activates it. Left and Right move the selection, wrapping around;
// Enter activates the selected item and Down does too, except on the bar's first item (by
// custom its eXit item); Alt with the first capital letter of an item's label selects and
// activates it at once. Presses off the bar and other keys change nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace tesseral {

// What the bar does after its handler has acted on an activated item.
enum class BarAction {
  kStay,     // keep running with the item still selected
  kRebuild,  // open the bar again and show the item selected (the screen was cleared)
  kLeave,    // delete the bar's items and return
};

// Opens the named bar menu with OpenMenu and runs it, calling onActivate with the record of
// each activated item, until the handler answers kLeave. The items are then deleted; the rest
// of the bar's area stays painted. A name outside the catalogue runs nothing.
void RunMenuBar(std::string_view name,
                const std::function<BarAction(std::int16_t item)>& onActivate);

}  // namespace tesseral

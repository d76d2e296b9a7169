// The menu screen's bar across the top: " eXit", " Mouse", " Colors", " Boxes", " About".
//
// The first press on an item selects it (drawn inverted) and waits for the button to come
// up; a press on the selected item opens it. Left and Right move the selection round the
// bar, Enter and Down open it (Down not on " eXit"), and Alt with an item's capital letter
// selects and opens it in one step.
#pragma once

#include <cstdint>

namespace tesseral::demo {

// Screen number that MainMenu returns: back to the launch screen.
inline constexpr std::int16_t kToLaunchScreen = 1;

// Runs the bar on a screen cleared to BackColor until " eXit" is chosen, then deletes the
// bar's items and returns kToLaunchScreen. The parts of the bar outside the items stay
// painted.
std::int16_t MainMenu();

}  // namespace tesseral::demo

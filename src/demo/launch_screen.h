// The launch screen: the eXit, About and Spin buttons along the top right, the colour
// control and the menu picture at the top left, and the two status lines at the bottom
// left. The only screen from which the program can be left.
#pragma once

#include <cstdint>

namespace tesseral::demo {

// Screen numbers that LaunchScreen returns.
inline constexpr std::int16_t kLeaveProgram = 0;
inline constexpr std::int16_t kToMenuScreen = 2;

// Builds the screen on a screen cleared to BackColor with the cursor shown and runs it:
// the eXit button, Alt-X and Alt-F4 return kLeaveProgram, the menu picture kToMenuScreen.
// Alt-A and the About button open the About box; the colour grid sets BackColor from the
// cell clicked (the picture's last pixel column, a border, counts as the row's last cell),
// its title band opens the colour list; Spin animates while the button is
// held. On return slots 1 to 10 are deleted, the screen is cleared to BackColor and the
// cursor is shown.
std::int16_t LaunchScreen();

}  // namespace tesseral::demo

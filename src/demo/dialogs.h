// The dialogs that change the look of the whole program: the background colour, chosen
// from a list, and the bevel scheme, chosen from a drop-down menu of seven.
#pragma once

namespace tesseral::demo {

// Opens the colour list on BackColor. A different colour confirmed becomes BackColor, the
// screen is cleared to it and the cursor shown; the caller builds its screen again. Quit,
// Escape or the same colour change nothing.
void ColorSelect();

// Drops down the seven schemes below the menu bar's " Boxes" item, the first highlighted.
// Up, Down and clicks move the highlight; Enter or a click on the highlighted item applies
// its scheme (SchemeName and the bevel colours) and shows "New Colors" in it. Escape or a
// click anywhere else closes the menu unchanged. The items are deleted on leaving.
void BoxColors();

}  // namespace tesseral::demo

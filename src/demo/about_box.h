// The About box: a help panel on the right that explains the text box, beside a text box
// on the left that shows the About text until the user closes it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tesseral::demo {

// The About text in its 20 pieces: the credits (6), a divider, the disclaimer (7, the last
// ending inside the second divider), the terms of distribution (6, the first beginning
// with the rest of that divider).
inline constexpr int kAboutPieces = 20;
const std::array<std::string_view, kAboutPieces>& AboutPieces();
// The pieces joined: 972 characters. At 32 characters a row it wraps into 33 lines, each
// divider alone on its line (11 and 23) and each paragraph indented by 4 blanks.
std::string AboutText();

// Paints the help panel (298, 50)-(610, 330), opens the text box (5, 100)-(280, 252) on the
// About text in the user's bevel scheme and, once it is closed, wipes the panel with
// BackColor. Expects the cursor shown and leaves it shown. Uses Btns(0) and, through the
// text box, entries and slots 123 to 125.
void AboutBox();

}  // namespace tesseral::demo

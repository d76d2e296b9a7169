// The normal and pressed looks of text buttons, menu items and radio buttons.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesseral {

// 10 x 10 radio marks; 'o' is the key letter and stays transparent.
inline constexpr std::string_view RadioOffPicture =
    "oooohhoooo"
    "oohhpphhoo"
    "ohppooppho"
    "ohpoooogho"
    "hpoooooogh"
    "hpoooooogh"
    "ohpoooogho"
    "ohggooggho"
    "oohhgghhoo"
    "oooohhoooo";
inline constexpr std::string_view RadioOnPicture =
    "oooohhoooo"
    "oohhpphhoo"
    "ohppooppho"
    "ohpoppogho"
    "hpoppppogh"
    "hpoppppogh"
    "ohpoppogho"
    "ohggooggho"
    "oohhgghhoo"
    "oooohhoooo";

// Hide the cursor, draw, show it again (through a CursorHidden scope, so inside a program's
// scope the cursor stays hidden). Slot numbers outside 1..150 draw nothing.
void DrawButton(std::int16_t slot);
void DrawButtons(std::int16_t first, std::int16_t last);
// n > 0: the pressed look of slot n; n < 0: the normal look of slot -n.
void PressButton(std::int16_t n);

// No cursor handling and no check for 1..150; a number outside the table draws nothing.
void PaintButtonNormal(int slot);
void PaintButtonPressed(int slot);

}  // namespace tesseral

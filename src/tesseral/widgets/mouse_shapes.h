// The catalogue of mouse-cursor shapes, chosen by number: 1 arrow, 2 target, 3 little arrow,
// 4 carat.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesseral {

// Shape 2, 11 x 11, hot spot (5, 5): a ring with four ticks around a clear centre.
inline constexpr std::string_view TargetPicture =
    " phhggghhp "
    "ph   o   hp"
    "h    o    h"
    "h    o    h"
    "g         g"
    "gooo   ooog"
    "g         g"
    "h    o    h"
    "h    o    h"
    "ph   o   hp"
    " phhggghhp ";
// Shape 3, 10 x 5, hot spot (0, 3): an arrow pointing left, one row below its tip.
inline constexpr std::string_view LittleArrowPicture =
    "  ia      "
    " iaa      "
    "iaaaaaaaaa"
    " iaa      "
    "  ia      ";
// Shape 4, 4 x 7, hot spot (0, 3): an I-beam.
inline constexpr std::string_view CaratPicture =
    "gppp"
    " gp "
    " gp "
    " gp "
    " gp "
    " gp "
    "gppp";

// Installs shape 1..4 in the software cursor and sets HotX, HotY to its hot spot. Expects the
// cursor shown. Shape 1 is the arrow, shown at (120, 160); shapes 2..4 are shown where the
// old shape's corner was. Any other number hides the cursor and installs nothing: the cursor
// stays hidden until the caller shows it again, and the shape and hot spot stay as they were.
void SetMouseShape(std::int16_t shape);

}  // namespace tesseral

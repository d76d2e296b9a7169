// Pictures written as colour letters: each character is one pixel, its code modulo 16 its
// colour ('a'..'o' are 1..15, 'p' and the blank 0, the apostrophe 7). A picture is
// width x height characters, row-major, with nothing between rows.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesseral {

// Paints the rectangle (x1, y1)-(x2, y2) inclusive from the picture. A pixel off the screen
// still consumes its character, so a picture crossing an edge keeps its alignment. Nothing
// is drawn when x2 < x1 or y2 < y1. A picture shorter than the rectangle is drawn as far as
// it goes and the remaining pixels keep their colours.
void DrawPicture(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 std::string_view picture);
// The same, but pixels whose character equals the key (its low 8 bits) stay as they were.
void DrawPictureKeyed(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                      std::int16_t key, std::string_view picture);

}  // namespace tesseral

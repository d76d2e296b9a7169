// The picture catalogue: small letter-coded pictures known by name, and the drawing of the
// picture entries of Btns.
//
// A picture entry holds a name beginning with "~" in its text field (trailing blanks do not
// count, leading blanks and capitals do) and the picture's place in its rectangle, which must
// have exactly the picture's size: the rectangle decides where each row ends.
//
// A program adds pictures of its own with AddPicture; they are found by name like the
// catalogue's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tesseral/core/types.h"

namespace tesseral {

// The letters of the named picture, rows top to bottom, width x height characters; "" for a
// name outside the catalogue. Names: "~colorcontrol" 29 x 29, "~menu" 16 x 13, "~scrollup"
// and "~scrolldown" 7 x 8, "~redex" 10 x 12, "~circledemo" and "~squaredemo" 8 x 8.
std::string PictureData(std::string_view name);

// Adds a picture to the catalogue, or replaces the program's own picture of that name.
// Refused (nothing changed, with the reason) unless the name contains "~", fits a Btns label (32
// characters) and does not end in a blank, is not a built-in name, and the letters are
// exactly width x height, both at least 1.
Outcome AddPicture(std::string_view name, std::int16_t width, std::int16_t height,
                std::string_view letters);
// Makes Btns(i) a picture entry for the named picture with its top-left corner at (x, y): the
// rectangle of the picture's size, the name as label, the parameters 0. Returns -1, or 0
// (nothing changed) for a name outside the catalogue or an index outside 0..151.
std::int16_t PlacePicture(std::int16_t i, std::int16_t x, std::int16_t y, std::string_view name);

// Draws a picture's letters (not its name: PictureData(name) gives them) opaquely into the
// rectangle of Btns(i), with the cursor hidden meanwhile. An index outside 0..151 draws
// nothing. DrawPictures draws entries by the picture names in their text.
void DrawPictureBtn(std::int16_t i, std::string_view picture);
// Draws every entry from first to last whose text names a picture, in ascending order; other
// entries are left alone.
void DrawPictures(std::int16_t first, std::int16_t last);
// Draws the picture into the rectangle of Btns(i), leaving the pixels whose letter is the
// key's first character as they were. The caller hides and shows the cursor. An empty key,
// or an index outside 0..151, draws nothing.
void DrawKeyedBtn(std::int16_t i, std::string_view key, std::string_view picture);

}  // namespace tesseral

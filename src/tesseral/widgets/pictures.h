// The picture catalogue: small letter-coded pictures known by name, and the drawing of the
// picture entries of Btns.
//
// A picture entry holds a name beginning with "~" in its text field (trailing blanks do not
// count, leading blanks and capitals do) and the picture's place in its rectangle, which must
// have exactly the picture's size: the rectangle decides where each row ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tesseral {

// The letters of the named picture, rows top to bottom, width x height characters; "" for a
// name outside the catalogue. Names: "~colorcontrol" 29 x 29, "~menu" 16 x 13, "~scrollup"
// and "~scrolldown" 7 x 8, "~redex" 10 x 12, "~circledemo" and "~squaredemo" 8 x 8.
std::string PictureData(std::string_view name);

// Draws the picture opaquely into the rectangle of Btns(i), with the cursor hidden meanwhile.
// An index outside 0..151 draws nothing.
void DrawPictureBtn(std::int16_t i, std::string_view picture);
// Draws every entry from first to last whose text names a picture, in ascending order; other
// entries are left alone.
void DrawPictures(std::int16_t first, std::int16_t last);
// Draws the picture into the rectangle of Btns(i), leaving the pixels whose letter is the
// key's first character as they were. The caller hides and shows the cursor. An empty key,
// or an index outside 0..151, draws nothing.
void DrawKeyedBtn(std::int16_t i, std::string_view key, std::string_view picture);

}  // namespace tesseral

// Bevelled frames for buttons, dialogs and panels, and the colour schemes of their edges.
// Both boxes draw only the two-pixel frame on (x1, y1)-(x2, y2); callers paint the face.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesseral {

// Light top and left, dark bottom and right, grey outline one pixel inside.
void RaisedBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Grey outline on the edge, dark top and left and light bottom and right inside it.
void SunkenBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Picks the scheme by the name's first letter (case matters): b c g m r w y. Any other
// first letter, and an empty name, change nothing. Boxes already drawn keep their colours.
void SetBoxColors(std::string_view schemeName);

std::int16_t FrameColor();
std::int16_t LightColor();
std::int16_t DarkColor();

}  // namespace tesseral

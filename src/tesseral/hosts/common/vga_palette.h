// The standard palette of the VGA's 16-colour modes, as the hosts show it.
//
// The adapter's colour converter holds 6-bit values; the standard palette uses only 0, 21,
// 42 and 63, shown here as 0, 85, 170 and 255. Colour 6 is brown: its green is halved.
#pragma once

#include <array>
#include <cstdint>

namespace tesseral::hosts {

struct Rgb {
  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
  bool operator==(const Rgb&) const = default;
};

inline constexpr int kPaletteSize = 16;

// clang-format off
inline constexpr std::array<Rgb, kPaletteSize> kVgaPalette = {{
  {  0,   0,   0},  //  0 black
  {  0,   0, 170},  //  1 blue
  {  0, 170,   0},  //  2 green
  {  0, 170, 170},  //  3 cyan
  {170,   0,   0},  //  4 red
  {170,   0, 170},  //  5 magenta
  {170,  85,   0},  //  6 brown
  {170, 170, 170},  //  7 light grey
  { 85,  85,  85},  //  8 dark grey
  { 85,  85, 255},  //  9 light blue
  { 85, 255,  85},  // 10 light green
  { 85, 255, 255},  // 11 light cyan
  {255,  85,  85},  // 12 light red
  {255,  85, 255},  // 13 light magenta
  {255, 255,  85},  // 14 yellow
  {255, 255, 255},  // 15 white
}};
// clang-format on

}  // namespace tesseral::hosts

// State owned by the mouse layer: the one software cursor.
//
// Here beneath core, not in mouse/, because the Toolkit holds it as a member (why:
// core/toolkit.h); only mouse/ writes it, through its accessor there.
#pragma once

#include <array>
#include <cstdint>

namespace tesseral {

inline constexpr int kCursorBufferSize = 1024;

struct CursorState {
  std::int16_t width = 0;  // picture size in pixels; width * height <= 1024
  std::int16_t height = 0;
  std::int16_t x = 0;          // top-left corner of the picture; polling keeps it in 0..638
  std::int16_t y = 0;          // and 0..478
  std::int16_t leftDown = 0;   // 1 if the left button was down at the last poll
  std::int16_t rightDown = 0;  // 1 if the right button was down at the last poll
  std::int16_t hotX = 0;       // hot spot, relative to the top-left corner
  std::int16_t hotY = 0;
  std::array<std::uint8_t, kCursorBufferSize> picture{};  // colour letters; blank = clear
  std::int16_t drawnX = 0;                                // where the picture was last drawn
  std::int16_t drawnY = 0;
  std::array<std::uint8_t, kCursorBufferSize> saveUnder{};  // colours under the drawn picture
  int hiddenScopes = 0;  // CursorHidden scopes open: the first hid the cursor, the last shows it
};

}  // namespace tesseral

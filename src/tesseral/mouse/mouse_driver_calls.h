// The toolkit's only contact with the mouse driver (interrupt 33h).
#pragma once

#include <cstdint>

namespace tesseral {

// -1 when a driver is installed and was reset, with its button count stored; 0 when no
// handler is installed, leaving `buttons` as it was.
std::int16_t MouseReset(std::int16_t& buttons);
// The driver's pointer position; returns the button state word (bit 0 left, bit 1 right).
std::int16_t MouseReadMotion(std::int16_t& x, std::int16_t& y);
void MouseSetPos(std::int16_t x, std::int16_t y);

}  // namespace tesseral

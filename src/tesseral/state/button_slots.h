// State owned by the button layer: the table of clickable slots.
//
// Here beneath core, not in buttons/, because the Toolkit holds it as a member (why:
// core/toolkit.h); only buttons/ writes it, through its accessor there.
#pragma once

#include <array>
#include <cstdint>

namespace tesseral {

inline constexpr int kButtonSlots = 151;
inline constexpr int kLabelLength = 32;

struct ButtonSlot {
  std::int16_t kind = 0;  // 0 empty, 't' text button, 'm' menu item, 'r' radio button, other
                          // non-zero kinds are hit-tested but not drawn (named: ButtonKind)
  std::int16_t x1 = 0;
  std::int16_t x2 = 0;
  std::int16_t y1 = 0;
  std::int16_t y2 = 0;
  std::int16_t textColor = 0;
  std::int16_t fillColor = 0;
  std::int16_t textLength = 0;                    // 0..32
  std::array<std::uint8_t, kLabelLength> text{};  // bytes past textLength may be stale
};

using ButtonTable = std::array<ButtonSlot, kButtonSlots>;

}  // namespace tesseral

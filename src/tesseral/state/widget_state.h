// State owned by the widget layer: the Btns records and the variables all screens share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tesseral {

inline constexpr int kBtnRecords = 152;
inline constexpr int kBtnTextLength = 32;

struct BtnRec {
  std::int16_t x1 = 0;
  std::int16_t x2 = 0;
  std::int16_t y1 = 0;
  std::int16_t y2 = 0;
  std::int16_t paramA = 0;
  std::int16_t paramB = 0;
  std::array<char, kBtnTextLength> text{};  // fixed length: blank-padded once assigned
};

struct WidgetState {
  std::array<BtnRec, kBtnRecords> Btns{};
  std::int16_t MouseX = 0;
  std::int16_t MouseY = 0;
  std::int16_t LeftBtn = 0;
  std::int16_t RightBtn = 0;
  std::int16_t HotX = 0;
  std::int16_t HotY = 0;
  std::int16_t BackColor = 0;
  std::string SchemeName;
  std::int16_t CursorShape = 0;
};

}  // namespace tesseral

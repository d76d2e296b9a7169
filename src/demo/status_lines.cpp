/*
 * Both functions turn a number into text with NumberText, pad it with blanks and pass it to
 * DrawTextBeneathCursor.
 */
#include "demo/status_lines.h"

#include <string>

#include "demo/number_text.h"
#include "tesseral/mouse/cursor.h"

namespace tesseral::demo {

namespace {

constexpr std::int16_t kStatusColour = 10;
constexpr std::int16_t kStatusBackground = 0;

}  // namespace

void ShowShiftState(std::uint8_t shiftState) {
  const auto state = static_cast<std::int16_t>(shiftState & 0x0F);
  // The blank covers the second digit left behind when 10 or more gives way to a single digit.
  DrawTextBeneathCursor(NumberText(state) + " ", kStatusX, kShiftLineY, kStatusColour,
                        kStatusBackground);
}

void ShowKeyCode(std::int16_t key) {
  DrawTextBeneathCursor(NumberText(key) + "    ", kStatusX, kKeyLineY, kStatusColour,
                        kStatusBackground);
}

}  // namespace tesseral::demo

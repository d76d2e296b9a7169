// Message boxes: modal boxes in the middle of the screen, (221, 201)-(420, 280), that save
// the pixels they cover when they open and put them back when they close. A message or
// buttons too wide for that box widen it by the same amount on both sides (at most to the
// screen's edges), so that everything a box draws lies inside it and is put back.
//
// The fore colour draws the message and the button labels, the back colour the box and
// the button faces. The buttons take slots 140 and 141 while a box is open, so they win over
// the buttons of the screen beneath, which stay registered; the right button and clicks
// anywhere else are ignored. Both boxes expect the cursor shown and leave it shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tesseral {

// The box area, inclusive, for messages and buttons that fit it.
inline constexpr std::int16_t kMessageBoxX1 = 221;
inline constexpr std::int16_t kMessageBoxY1 = 201;
inline constexpr std::int16_t kMessageBoxX2 = 420;
inline constexpr std::int16_t kMessageBoxY2 = 280;

// Shows the message and one button, and returns when the button is clicked or Enter or Space
// is pressed, after the mouse button is released.
void MsgBox(std::int16_t fore, std::int16_t back, std::string_view message, std::string_view label);
// Shows the message and two buttons and returns the label of the chosen one, as passed. A
// click chooses either button; Enter or Space choose the one with the focus frame, which
// starts on the first and which Left or Right move to the other.
std::string AskBox(std::int16_t fore, std::int16_t back, std::string_view message,
                   std::string_view label1, std::string_view label2);

}  // namespace tesseral

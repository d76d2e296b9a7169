// The software cursor: a letter-coded picture drawn over the screen with the pixels under it
// saved, moved by the mouse driver's relative motion at two retraces a poll.
//
// HideCursor and ShowCursor must strictly alternate: nothing keeps a visibility flag.
#pragma once

#include <cstdint>
#include <string_view>

namespace tesseral {

// The built-in arrow, 10 x 10, hot spot (0, 0).
inline constexpr std::string_view ArrowPicture =
    "hhhhhhhf  "
    "honnnnf   "
    "hononf    "
    "hnonnf    "
    "hoffnnf   "
    "hf  fnnf  "
    "f    fnnf "
    "      fnnf"
    "       fnf"
    "        ff";

void HideCursor();
void ShowCursor();
// Expects the cursor hidden and leaves it hidden. A negative side, or more than 1024
// pixels, changes nothing at all; a picture shorter than width * height is clear (blank)
// where it has no letters.
void SetCursorShape(std::int16_t width, std::int16_t height, std::int16_t hotX, std::int16_t hotY,
                    std::string_view picture);
// The arrow, shown at (120, 160).
void DefaultCursor();
// Moves the (hidden) cursor without clamping and shows it.
void MoveCursor(std::int16_t x, std::int16_t y);
// Reads and parks the driver, moves the cursor, waits two retraces; returns the button word.
std::int16_t PollMouse(std::int16_t& x, std::int16_t& y, std::int16_t& left, std::int16_t& right);
// DrawTextOpaque beneath the shown cursor, without hiding it: where the cursor covers the
// text, the text's pixels go into the save-under and the cursor's picture is drawn over them
// again. Hiding and showing would park the driver's pointer, so a loop that redraws text on
// every pass (a status line) would lose the motion of each pass and the cursor could never
// leave the text. Expects the cursor shown.
void DrawTextBeneathCursor(std::string_view text, std::int16_t x, std::int16_t y,
                           std::int16_t foreground, std::int16_t background);
// Returns at the end of the next vertical retrace.
void WaitRetrace();

}  // namespace tesseral

// The text box: a modal, scrolling box that shows a wrapped text until the user closes it.
//
// The caller describes the box in Btns(0): the outer rectangle, paramA the text colour (also
// the title bar and the thumb), paramB the background (also the title's characters), and the
// title in the text field. The box takes Btns and button slots 123 (down arrow), 124 (up
// arrow) and 125 (close box) while it is open.
#pragma once

#include <cstdint>
#include <string_view>

#include "tesseral/state/widget_state.h"
#include "tesseral/widgets/btns.h"

namespace tesseral {

// Layout of a box, derived from its (enlarged) rectangle.
struct TextBoxLayout {
  std::int16_t x1 = 0;
  std::int16_t y1 = 0;
  std::int16_t x2 = 0;
  std::int16_t y2 = 0;
  int LineChars = 0;  // characters per text row, at least 28
  int PageLines = 0;  // text rows, at least 5
  int BarLen = 0;     // rows of the scroll bar between the arrows, at least 46
};

// The scroll thumb: rows ThumbTop to ThumbTop + ThumbLen of the screen.
struct TextBoxThumb {
  int ThumbTop = 0;
  int ThumbLen = 0;
};

// Enlarges the rectangle in place to at least 241 x 81 pixels by moving x2 and y2. A box so
// close to the 16-bit limit that x2 or y2 cannot move far enough lies wholly off the screen;
// it is moved left or up just enough to keep its minimum size.
void EnlargeTextBox(BtnRec& box);
// The layout of a rectangle that is already enlarged.
TextBoxLayout TextBoxLayoutOf(const BtnRec& box);
// The thumb for the given top line and line count (at least 1), kept inside the bar.
TextBoxThumb TextBoxThumbOf(const TextBoxLayout& layout, int topLine, int lineCount);

// Shows the text in the box of Btns(0), enlarging that rectangle first, and lets the user
// scroll it until Escape or a click on the close box. Keys: Up, Down, Home, End, Page Up,
// Page Down. Left clicks on the arrows move a line and on the bar a page; right clicks on
// the arrows go to the ends and on the bar to the same fraction of the text. Expects the
// cursor shown and leaves it shown; on closing the box's area is filled with BackColor.
void TextBox(std::string_view text);
// The same; with Underneath::kRestored the box's area is saved when it opens and put back
// when it closes, instead of being filled with BackColor.
void TextBox(std::string_view text, Underneath underneath);

}  // namespace tesseral

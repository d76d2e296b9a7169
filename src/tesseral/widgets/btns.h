// Btns records, the shared variables, and the input helpers of the widget layer.
//
// Btns(i) and button slot i describe the same button: SetBtn fills the record and
// RegisterBtn copies it into the button table when it is to be clickable.
#pragma once

#include <cstdint>
#include <string_view>

#include "tesseral/core/types.h"
#include "tesseral/state/widget_state.h"

namespace tesseral {

// What a widget leaves where it was when it closes: BackColor over its area (the text box,
// the selection list) or ScreenBackground under its items (drop-down menus), as the toolkit's
// reference has it, or the pixels it covered, saved when it opened (as message boxes do).
enum class Underneath { kCleared, kRestored };

// The widget layer's state of the current toolkit (Btns, MouseX, ..., CursorShape), to read;
// the operations below and the widgets change it.
const WidgetState& Widgets();

// The shared variables a program sets: BackColor (what dialogs clean up to when they close),
// SchemeName (the user's bevel scheme, kept for dialogs that draw in it) and CursorShape
// (the shape chosen, as SetMouseShape takes it).
void SetBackColor(std::int16_t colour);
void SetSchemeName(std::string_view name);
void SetCursorShapeNumber(std::int16_t shape);
// ButtonHit on the shared mouse variables (MouseX, MouseY, LeftBtn, RightBtn), as a
// screen's loop polls: returns the slot under the hot spot.
std::int16_t PollButtons();
// A key that stands for a click: LeftBtn becomes 1, so the loop acts as on a click.
void ClickByKey();

// The text without its trailing blanks; leading blanks stay.
std::string_view TrimTrailingBlanks(std::string_view text);
// The label of Btns record rec as its 32-character field holds it, without trailing blanks.
std::string_view BtnLabel(const BtnRec& rec);

// Stores the rectangle, the parameters and the label (cut or blank-padded to 32).
// An index outside 0..151 is ignored.
void SetBtn(std::int16_t i, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
            std::int16_t paramA, std::int16_t paramB, std::string_view label);
// Defines slot i from Btns(i) as a button of the kind, with the label without trailing
// blanks. An index outside 1..150 registers nothing.
void RegisterBtn(std::int16_t i, ButtonKind kind);
// The same with the first letter of a kind word ("text", "menu", "radio", "picture", "pic");
// an empty kind word registers nothing.
[[deprecated("use RegisterBtn(i, ButtonKind)")]] void RegisterBtn(std::int16_t i,
                                                                  std::string_view kindWord);
// -1 when the hot spot of the last poll (MouseX + HotX, MouseY + HotY) lies inside Btns(i),
// edges included, else 0; 0 for an index outside 0..151. Does not poll.
std::int16_t MouseInBtn(std::int16_t i);
// Polls until the left button is up; at least once.
void WaitRelease();
// The next key without waiting: 0 none, 1..255 a character, minus the scan code of an
// extended key.
std::int16_t GetKey();

}  // namespace tesseral

// The typed face: the toolkit's operations with named colours and rectangles, and bool for
// truth values. Each is the operation of the same name with the same effect.
//
// It wraps operations of gfx, text and mouse from the widget layer on purpose: the face is
// one page a program reads, and it covers operations of every layer, which only the top
// layer sees together. Each entry is a conversion and a call, so nothing of a lower layer
// moves here; its types are core/types.h, beneath them all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tesseral/buttons/button_table.h"
#include "tesseral/core/types.h"
#include "tesseral/gfx/bevels.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/text/text.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/message_box.h"

namespace tesseral {

inline void ClearScreen(Colour colour) {
  ClearScreen(Index(colour));
}
inline void PutPixel(std::int16_t x, std::int16_t y, Colour colour) {
  PutPixel(x, y, Index(colour));
}
inline Colour PixelColour(std::int16_t x, std::int16_t y) {
  return ColourOf(GetPixel(x, y));
}
inline void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     Colour colour) {
  DrawLine(x1, y1, x2, y2, Index(colour));
}
inline void DrawRect(Rect r, Colour colour) {
  DrawRect(r.x1, r.y1, r.x2, r.y2, Index(colour));
}
inline void FillRect(Rect r, Colour colour) {
  FillRect(r.x1, r.y1, r.x2, r.y2, Index(colour));
}
inline void RaisedBox(Rect r) {
  RaisedBox(r.x1, r.y1, r.x2, r.y2);
}
inline void SunkenBox(Rect r) {
  SunkenBox(r.x1, r.y1, r.x2, r.y2);
}
inline void DrawText(std::string_view text, std::int16_t x, std::int16_t y, Colour colour) {
  DrawText(text, x, y, Index(colour));
}
inline void DrawTextOpaque(std::string_view text, std::int16_t x, std::int16_t y, Colour ink,
                           Colour paper) {
  DrawTextOpaque(text, x, y, Index(ink), Index(paper));
}
inline void DrawTextBeneathCursor(std::string_view text, std::int16_t x, std::int16_t y, Colour ink,
                                  Colour paper) {
  DrawTextBeneathCursor(text, x, y, Index(ink), Index(paper));
}

// A record's rectangle, and records set from rectangles with named colours.
inline Rect BtnRect(const BtnRec& rec) {
  return {rec.x1, rec.y1, rec.x2, rec.y2};
}
inline void SetBtn(std::int16_t i, Rect r, Colour a, Colour b, std::string_view label) {
  SetBtn(i, r.x1, r.y1, r.x2, r.y2, Index(a), Index(b), label);
}
// A program's menu placed and coloured with a rectangle and named colours: the area of a bar
// or a column, the items' label and background colours.
inline Rect MenuArea(const MenuDefinition& menu) {
  return {menu.x1, menu.y1, menu.x2, menu.y2};
}
inline void SetMenuArea(MenuDefinition& menu, Rect area) {
  menu.x1 = area.x1;
  menu.y1 = area.y1;
  menu.x2 = area.x2;
  menu.y2 = area.y2;
}
inline void SetMenuColours(MenuDefinition& menu, Colour label, Colour back) {
  menu.labelColor = Index(label);
  menu.backColor = Index(back);
}

// Whether the hot spot of the last poll lies inside the rectangle, or record i.
inline bool InRect(Rect r, std::int16_t x, std::int16_t y) {
  return r.Contains(x, y);
}
inline bool MouseIn(std::int16_t i) {
  return MouseInBtn(i) != 0;
}

inline void MsgBox(Colour fore, Colour back, std::string_view message, std::string_view label) {
  MsgBox(Index(fore), Index(back), message, label);
}
inline std::string AskBox(Colour fore, Colour back, std::string_view message,
                          std::string_view label1, std::string_view label2) {
  return AskBox(Index(fore), Index(back), message, label1, label2);
}
// Whether the first button of an AskBox was chosen.
inline bool Ask(Colour fore, Colour back, std::string_view message, std::string_view yes,
                std::string_view no) {
  return AskBox(Index(fore), Index(back), message, yes, no) == yes;
}

}  // namespace tesseral

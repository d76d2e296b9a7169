#include "tesseral/widgets/btns.h"

#include <algorithm>
#include <cstddef>

#include "tesseral/buttons/button_table.h"
#include "tesseral/core/toolkit.h"

namespace tesseral {

namespace {

bool IsRecord(int i) {
  return i >= 0 && i < kBtnRecords;
}

// Slot i defined from Btns(i) with the kind's letter.
void Register(std::int16_t i, std::int16_t kind) {
  if (!IsRecord(i)) return;
  const BtnRec& rec = Widgets().Btns[i];
  // Only blanks are trimmed: a record never assigned keeps its 32 code-0 characters.
  DefineButton(i, kind, rec.x1, rec.y1, rec.x2, rec.y2, rec.paramA, rec.paramB, BtnLabel(rec));
}

}  // namespace

const WidgetState& Widgets() {
  return Current().widgets;
}

void SetBackColor(std::int16_t colour) {
  WidgetRecord().BackColor = colour;
}

void SetSchemeName(std::string_view name) {
  WidgetRecord().SchemeName = name;
}

void SetCursorShapeNumber(std::int16_t shape) {
  WidgetRecord().CursorShape = shape;
}

std::int16_t PollButtons() {
  WidgetState& w = WidgetRecord();
  return ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
}

void ClickByKey() {
  WidgetRecord().LeftBtn = 1;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  // For empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string_view BtnLabel(const BtnRec& rec) {
  return TrimTrailingBlanks(std::string_view(rec.text.data(), rec.text.size()));
}

void SetBtn(std::int16_t i, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
            std::int16_t paramA, std::int16_t paramB, std::string_view label) {
  if (!IsRecord(i)) return;
  BtnRec& rec = WidgetRecord().Btns[i];
  detail::SetCorners(rec, x1, y1, x2, y2);
  rec.paramA = paramA;
  rec.paramB = paramB;
  const std::size_t length = detail::CopyLabel(label, rec.text);
  std::fill(rec.text.begin() + static_cast<std::ptrdiff_t>(length), rec.text.end(), ' ');
}

void RegisterBtn(std::int16_t i, ButtonKind kind) {
  Register(i, KindCode(kind));
}

// An empty kind word has no first letter to give the slot: nothing is registered.
void RegisterBtn(std::int16_t i, std::string_view kindWord) {
  if (kindWord.empty()) return;
  Register(i, static_cast<std::uint8_t>(kindWord.front()));
}

std::int16_t MouseInBtn(std::int16_t i) {
  if (!IsRecord(i)) return 0;
  const WidgetState& w = Widgets();
  const BtnRec& rec = w.Btns[i];
  // Taken wide, so that a large hot spot offset cannot wrap around onto the entry.
  const int hx = w.MouseX + w.HotX;
  const int hy = w.MouseY + w.HotY;
  // Both edges count as inside.
  return (rec.x1 <= hx && hx <= rec.x2 && rec.y1 <= hy && hy <= rec.y2) ? -1 : 0;
}

void WaitRelease() {
  WidgetState& w = WidgetRecord();
  // Polls before testing, so a LeftBtn set by ClickByKey is not mistaken for a button still held.
  do {
    ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
  } while (w.LeftBtn != 0);
}

std::int16_t GetKey() {
  const std::string key = Current().host.Keyboard().Read();
  if (key.empty()) return 0;
  const auto first = static_cast<std::uint8_t>(key[0]);
  if (first != 0) return first;
  if (key.size() < 2) return 0;
  // A leading 0 marks a two-byte key, returned as its negated second byte: 0, 59 gives -59.
  return static_cast<std::int16_t>(-static_cast<std::uint8_t>(key[1]));
}

}  // namespace tesseral

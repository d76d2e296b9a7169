/*
 * Runs a modal list: the item records of a catalogue menu become radio buttons in a sunken frame,
 * joined by an OK and a Quit button, until one of those two is hit. Each round polls the mouse,
 * then reads a key and turns it into a hit on a button, so both inputs go through the same
 * branches. The slots it borrows hold their former buttons again once it closes.
 */
#include "tesseral/widgets/choose_list.h"
#include "tesseral/core/toolkit.h"

#include <algorithm>

#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/gfx/bevels.h"
#include "tesseral/gfx/lines.h"
#include "tesseral/gfx/screen_rect.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/kept_slots.h"
#include "tesseral/widgets/key_codes.h"
#include "tesseral/widgets/menus.h"
#include "tesseral/widgets/records.h"

namespace tesseral {

namespace {

constexpr std::int16_t kOk = records::kListOk;
constexpr std::int16_t kQuit = records::kListQuit;

using namespace keys;

// The button a key chooses as if it were clicked, or 0 for a key that does nothing.
std::int16_t KeyTarget(std::int16_t key, std::int16_t cur, std::int16_t first, std::int16_t last) {
  switch (key) {
    case kEscape:
      return kQuit;
    case kEnter:
    case kSpace:
      return kOk;
    // For items 40..44, Down on 44 gives 40 and Up on 40 gives 44.
    case kDown:
      return cur == last ? first : Wrap16(cur + 1);
    case kUp:
      return cur == first ? last : Wrap16(cur - 1);
    default:
      return 0;
  }
}

void AddButton(std::int16_t i, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               std::int16_t labelColour, std::string_view label) {
  // The record must be filled first, since RegisterBtn defines the slot from it.
  SetBtn(i, x1, y1, x2, y2, labelColour, 7, label);
  RegisterBtn(i, ButtonKind::kText);
  DrawButton(i);
}

}  // namespace

std::int16_t ChooseList(std::string_view name, std::int16_t initial) {
  return ChooseList(name, initial, Underneath::kCleared);
}

std::int16_t ChooseList(std::string_view name, std::int16_t initial, Underneath underneath) {
  const std::int16_t h = MenuCatalogue(name);
  if (h == 0) return initial;  // entry 0 is no menu header
  WidgetState& w = WidgetRecord();
  const BtnRec header = w.Btns[h];
  const std::int16_t first = header.paramA;
  const std::int16_t last = header.paramB;
  // The selection always lies in the list, so every item pressed or released is its own.
  std::int16_t cur = Wrap16(std::clamp(initial + first - 1, int{first}, int{last}));

  // Kept before the registrations below redefine these slots, so that closeList can give them
  // back.
  const KeptSlots keptItems(first, last);
  const KeptSlots keptButtons(kOk, kQuit);
  for (int i = first; i <= last; ++i) RegisterBtn(Wrap16(i), ButtonKind::kRadio);
  const std::int16_t fx1 = Wrap16(header.x1 - 4), fy1 = Wrap16(header.y1 - 2);
  const std::int16_t fx2 = Wrap16(header.x2 + 2), fy2 = Wrap16(header.y2 + 2);
  const bool restore = underneath == Underneath::kRestored;
  SavedRect covered;
  if (restore) {
    const CursorHidden hidden;
    covered = SaveRect(fx1, fy1, fx2, fy2);
  }
  {
    const CursorHidden hidden;
    FillRect(fx1, fy1, fx2, fy2, w.Btns[first].paramB);
    SunkenBox(fx1, fy1, fx2, fy2);
  }
  DrawButtons(first, last);
  PressButton(cur);

  // With a header from x 100 to 200 the frame runs 96..202, so OK spans 99..127 and Quit 129..199.
  const std::int16_t top = Wrap16(fy2 - 21), bottom = Wrap16(fy2 - 3);
  AddButton(kOk, Wrap16(fx1 + 3), top, Wrap16(fx1 + 31), bottom, 1, "OK");
  AddButton(kQuit, Wrap16(fx1 + 33), top, Wrap16(fx2 - 3), bottom, 4, "Quit");

  // The list closes the same way whether it ends or an exception from the poll hook ends it.
  const auto closeList = [&] {
    if (!restore) {
      const CursorHidden hidden;
      FillRect(fx1, fy1, fx2, fy2, Widgets().BackColor);
    }
    for (int i = first; i <= last; ++i) DeleteButton(Wrap16(i));
    DeleteButton(kOk);
    DeleteButton(kQuit);
    // The saved pixels go back after the deletions, over anything those may paint.
    if (restore) {
      const CursorHidden hidden;
      RestoreRect(covered);
    }
    // Last, because the deletions above would otherwise remove the buttons just put back.
    keptItems.Restore();
    keptButtons.Restore();
  };
  const OnUnwind closing(closeList);
  std::int16_t result = initial;
  for (;;) {
    std::int16_t hit = ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
    const std::int16_t target = KeyTarget(GetKey(), cur, first, last);
    if (target != 0) {
      hit = target;
      w.LeftBtn = 1;
    }
    // A press on the selected item is ignored, so the button can stay down over it without a
    // redraw at each poll.
    if (w.LeftBtn != 1 || hit == cur) continue;
    if (hit >= first && hit <= last) {
      PressButton(Wrap16(-cur));
      cur = hit;
      PressButton(cur);
    } else if (hit == kOk) {
      PressButton(kOk);
      // From slot back to item number: with first 40 and cur 42 the result is 3.
      result = Wrap16(cur - first + 1);
      break;
    } else if (hit == kQuit) {
      // The result is still `initial` as passed, even where the selection shown was clamped.
      PressButton(kQuit);
      break;
    }
  }

  closeList();
  return result;
}

}  // namespace tesseral

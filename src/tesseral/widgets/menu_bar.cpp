/*
 * Runs a menu bar as a polling loop that turns mouse presses and keys into one pair of values, a
 * chosen record and the left-click flag. RunMenuBar opens the bar, then feeds each pair to Press,
 * which either moves the selection or activates the item already selected. The handler's answer
 * decides whether the loop goes on, repaints or ends. Open must succeed before anything else,
 * since it sets the record range that the key, selection and closing steps work within.
 */
#include "tesseral/widgets/menu_bar.h"
#include "tesseral/core/toolkit.h"

#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/mouse/cursor_hidden.h"
#include "tesseral/state/button_slots.h"
#include "tesseral/widgets/bar_loop.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/key_codes.h"
#include "tesseral/widgets/menus.h"

namespace tesseral {

namespace {

// The Alt shortcut of an item: Alt with the first capital letter of its label, or 0.
std::int16_t ShortcutOf(const BtnRec& item) {
  for (char c : BtnLabel(item)) {
    if (c >= 'A' && c <= 'Z') return keys::AltLetter(c);
  }
  // A label without a capital gives 0, which TakeKey never matches because it compares only
  // nonzero keys.
  return 0;
}

}  // namespace

BarLoop::BarLoop(std::string_view name, const Handler& onActivate)
    : name_(name), onActivate_(onActivate), serial_(Current().Serial()) {}

// The first call compares the button slots with the bar's records to learn whether the same bar is
// already open beneath, and if so saves its pixels for Close. Later calls skip this, or the loop's
// own slots would pass for a bar beneath.
bool BarLoop::Open() {
  if (!opened_) {
    const std::int16_t built = MenuCatalogue(name_);
    if (built == 0) return false;
    const BtnRec header = Widgets().Btns[built];
    bool open = header.paramA <= header.paramB;
    for (int i = header.paramA; i <= header.paramB && open; ++i) {
      const ButtonSlot& slot = Current().buttons[static_cast<std::size_t>(i)];
      const BtnRec& item = Widgets().Btns[i];
      open = slot.kind == KindCode(ButtonKind::kMenuItem) && slot.x1 == item.x1 &&
             slot.y1 == item.y1 && slot.x2 == item.x2 && slot.y2 == item.y2;
    }
    if (open) {
      const CursorHidden hidden;
      beneath_ = SaveRect(header.x1, header.y1, header.x2, header.y2);
    }
    openBeneath_ = open;
    opened_ = true;
  }
  const std::int16_t h = OpenMenu(name_);
  if (h == 0) return false;
  const BtnRec& header = Widgets().Btns[h];
  first_ = header.paramA;
  last_ = header.paramB;
  return true;
}

// It sets the click flag where it acts.
bool BarLoop::TakeKey(std::int16_t key, std::int16_t& chosen) {
  WidgetState& w = WidgetRecord();
  if (key == keys::kEnter) {
    w.LeftBtn = 1;
    chosen = current_;
  } else if (key == keys::kRight) {
    // With nothing selected, starting from the last item makes Right land on the first: for items
    // 21..25, 25 + 1 is past 25, so 21 is chosen. Left mirrors this and lands on 25.
    const int from = current_ == 0 ? last_ : current_;
    chosen = Wrap16(from + 1 > last_ ? first_ : from + 1);
    w.LeftBtn = 1;
  } else if (key == keys::kLeft) {
    const int from = current_ == 0 ? first_ : current_;
    chosen = Wrap16(from - 1 < first_ ? last_ : from - 1);
    w.LeftBtn = 1;
  } else if (key == keys::kDown) {
    if (current_ == first_) return false;
    chosen = current_;
    w.LeftBtn = 1;
  } else if (key != 0) {
    for (int i = first_; i <= last_; ++i) {
      if (key != ShortcutOf(w.Btns[i])) continue;
      PressButton(Wrap16(-current_));
      chosen = Wrap16(i);
      // Making the item current here lets Press find it already selected and activate it in the
      // same pass.
      current_ = chosen;
      w.LeftBtn = 1;
      PressButton(current_);
      return true;
    }
    return false;
  } else {
    return false;
  }
  return true;
}

// False only when the handler answered kLeave, which ends the loop.
bool BarLoop::Press(std::int16_t chosen) {
  if (chosen != current_) {
    Select(chosen);
    return true;
  }
  return Activate();
}

void BarLoop::Rebuild() {
  Open();
  // Reopening draws the items afresh, so the selected one has to be pressed again.
  PressButton(current_);
}

void BarLoop::Close() const {
  if (openBeneath_) {
    for (int i = first_; i <= last_; ++i) RegisterBtn(Wrap16(i), ButtonKind::kMenuItem);
    const CursorHidden hidden;
    RestoreRect(beneath_);
    return;
  }
  for (int i = first_; i <= last_; ++i) DeleteButton(Wrap16(i));
}

// A press on another item of the bar selects it; anywhere off the bar changes nothing.
void BarLoop::Select(std::int16_t chosen) {
  if (!OnBar(chosen)) return;
  if (current_ >= first_) PressButton(Wrap16(-current_));
  current_ = chosen;
  PressButton(current_);
  // Without this wait, a button still held would count on the next pass as a press on the selected
  // item and activate it.
  WaitRelease();
}

// Hands the selected item to the handler; false when it leaves. With nothing selected
// nothing happens.
bool BarLoop::Activate() {
  if (!OnBar(current_)) return true;
  const BarAction action = onActivate_(current_);
  RequireCurrentToolkit(serial_);  // the handler may have ended the toolkit
  switch (action) {
    case BarAction::kLeave:
      return false;
    case BarAction::kRebuild:
      Rebuild();
      return true;
    case BarAction::kStay:
      return true;
  }
  return true;
}

void RunMenuBar(std::string_view name,
                const std::function<BarAction(std::int16_t item)>& onActivate) {
  BarLoop bar(name, onActivate);
  if (!bar.Open()) return;
  const OnUnwind closing([&bar] { bar.Close(); });
  WidgetState& w = WidgetRecord();
  while (true) {
    std::int16_t chosen = ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
    // Read after the hit test, so that a key's choice replaces the mouse's.
    bar.TakeKey(GetKey(), chosen);
    if (w.LeftBtn != 1) continue;
    if (!bar.Press(chosen)) break;
  }
  bar.Close();
}

}  // namespace tesseral

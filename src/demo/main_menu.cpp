#include "demo/main_menu.h"

#include <array>
#include <string_view>

#include "demo/about_box.h"
#include "demo/dialogs.h"
#include "demo/mouse_dialog.h"
#include "tesseral/buttons/button_looks.h"
#include "tesseral/buttons/button_table.h"
#include "tesseral/core/wrap16.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/key_codes.h"
#include "tesseral/widgets/menus.h"

namespace tesseral::demo {

namespace {

// The Alt shortcut of each item, in bar order.
constexpr std::array<std::int16_t, 5> kShortcuts = {keys::kAltX, keys::kAltM, keys::kAltC,
                                                    keys::kAltB, keys::kAltA};

class MenuBar {
 public:
  MenuBar() { Open(); }

  // Runs the bar until " eXit" is chosen.
  void Run() {
    WidgetState& w = Widgets();
    while (true) {
      std::int16_t chosen = ButtonHit(w.MouseX, w.MouseY, w.LeftBtn, w.RightBtn);
      const std::int16_t key = GetKey();
      KeyChoice(key, chosen);
      if (w.LeftBtn != 1) continue;
      if (chosen != current_) {
        Select(chosen);
      } else if (!Activate()) {
        return;
      }
    }
  }

  // The items vanish into the background; the rest of the bar stays painted.
  void Close() const {
    for (int i = first_; i <= last_; ++i) DeleteButton(Wrap16(i));
  }

 private:
  void Open() {
    const std::int16_t h = OpenMenu("Main");
    if (h == 0) return;
    const BtnRec& header = Widgets().Btns[h];
    first_ = header.paramA;
    last_ = header.paramB;
  }

  bool OnBar(int item) const { return item >= first_ && item <= last_; }

  // What a key chooses; it sets the click flag where it acts.
  void KeyChoice(std::int16_t key, std::int16_t& chosen) {
    WidgetState& w = Widgets();
    if (key == keys::kEnter) {
      w.LeftBtn = 1;
      chosen = current_;
    } else if (key == keys::kRight) {
      const int from = current_ == 0 ? last_ : current_;
      chosen = Wrap16(from + 1 > last_ ? first_ : from + 1);
      w.LeftBtn = 1;
    } else if (key == keys::kLeft) {
      const int from = current_ == 0 ? first_ : current_;
      chosen = Wrap16(from - 1 < first_ ? last_ : from - 1);
      w.LeftBtn = 1;
    } else if (key == keys::kDown) {
      if (current_ != first_) {
        chosen = current_;
        w.LeftBtn = 1;
      }
    } else {
      for (std::size_t k = 0; k < kShortcuts.size(); ++k) {
        if (key != kShortcuts[k]) continue;
        PressButton(Wrap16(-current_));
        chosen = Wrap16(first_ + static_cast<int>(k));
        current_ = chosen;
        w.LeftBtn = 1;
        PressButton(current_);
        break;
      }
    }
  }

  // A press on another item of the bar selects it; anywhere off the bar changes nothing.
  void Select(std::int16_t chosen) {
    if (!OnBar(chosen)) return;
    if (current_ >= first_) PressButton(Wrap16(-current_));
    current_ = chosen;
    PressButton(current_);
    WaitRelease();
  }

  // Opens the selected item; false for " eXit". With nothing selected nothing opens.
  bool Activate() {
    if (!OnBar(current_)) return true;
    const std::string_view label = BtnLabel(Widgets().Btns[current_]);
    if (label == " eXit") return false;
    if (label == " About") {
      AboutBox();
    } else if (label == " Colors") {
      ColorSelect();
      Open();  // the dialog may have cleared the screen to a new background
      PressButton(current_);
    } else if (label == " Boxes") {
      BoxColors();
    } else if (label == " Mouse") {
      MouseShapes();
    }
    return true;
  }

  std::int16_t first_ = 0;
  std::int16_t last_ = -1;
  std::int16_t current_ = 0;  // the selected item, shown pressed; 0 while none is
};

}  // namespace

std::int16_t MainMenu() {
  MenuBar bar;
  bar.Run();
  bar.Close();
  return kToLaunchScreen;
}

}  // namespace tesseral::demo

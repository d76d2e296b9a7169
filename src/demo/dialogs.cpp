#include "demo/dialogs.h"

#include <string>

#include "tesseral/gfx/bevels.h"
#include "tesseral/gfx/pixels.h"
#include "tesseral/mouse/cursor.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/choose_list.h"
#include "tesseral/widgets/drop_down.h"
#include "tesseral/widgets/message_box.h"

namespace tesseral::demo {

namespace {

constexpr int kColours = 16;

// The scheme letter of a "MainBoxes" item: the second character of its label (" Blue"),
// in lower case.
std::string SchemeOf(const BtnRec& item) {
  char letter = item.text[1];
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  return std::string(1, letter);
}

}  // namespace

void ColorSelect() {
  const WidgetState& w = Widgets();
  const std::int16_t position =
      ChooseList("Colorselect", static_cast<std::int16_t>(w.BackColor + 1));
  const auto colour = static_cast<std::int16_t>(position - 1);
  // Only the sixteen colours of the list can become the background.
  if (colour == w.BackColor || colour < 0 || colour >= kColours) return;
  SetBackColor(colour);
  ClearScreen(w.BackColor);
  ShowCursor();  // the clear wiped the cursor's picture: shown again, not hidden first
}

void BoxColors() {
  const WidgetState& w = Widgets();
  const DropDown menu = RunDropDown("MainBoxes", OutsideClick::kCloses);
  if (menu.chosen != 0) {
    SetSchemeName(SchemeOf(w.Btns[menu.chosen]));
    SetBoxColors(w.SchemeName);
    MsgBox(10, 0, "New Colors", "OK");
  }
  CloseDropDown(menu);
}

}  // namespace tesseral::demo

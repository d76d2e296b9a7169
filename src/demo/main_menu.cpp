#include "demo/main_menu.h"

#include <string_view>

#include "demo/about_box.h"
#include "demo/dialogs.h"
#include "demo/mouse_dialog.h"
#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/menu_bar.h"

namespace tesseral::demo {

namespace {

// Opens the dialog of the bar's item; " eXit" leaves the bar.
BarAction Activate(std::int16_t item) {
  const std::string_view label = BtnLabel(Widgets().Btns[item]);
  if (label == " eXit") return BarAction::kLeave;
  if (label == " About") {
    AboutBox();
  } else if (label == " Colors") {
    ColorSelect();
    return BarAction::kRebuild;  // the dialog may have cleared the screen to a new background
  } else if (label == " Boxes") {
    BoxColors();
  } else if (label == " Mouse") {
    MouseShapes();
  }
  return BarAction::kStay;
}

}  // namespace

std::int16_t MainMenu() {
  RunMenuBar("Main", Activate);
  return kToLaunchScreen;
}

}  // namespace tesseral::demo

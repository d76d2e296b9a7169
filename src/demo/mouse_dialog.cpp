#include "demo/mouse_dialog.h"

#include <cstdint>
#include <string>

#include "tesseral/widgets/btns.h"
#include "tesseral/widgets/drop_down.h"
#include "tesseral/widgets/message_box.h"
#include "tesseral/widgets/mouse_shapes.h"

namespace tesseral::demo {

void MouseShapes() {
  const WidgetState& w = Widgets();
  const DropDown menu = RunDropDown("MainMouse", OutsideClick::kIgnored);
  if (menu.chosen != 0) {
    // The item's place in the menu is the shape's number.
    const auto shape = static_cast<std::int16_t>(menu.chosen - menu.first + 1);
    SetMouseShape(shape);  // tried at once: the question is answered with it
    const std::string answer = AskBox(0, 10, "Keep This Mouse?", "OK", "Cancel");
    if (answer == "OK") {
      SetCursorShapeNumber(shape);
    } else {
      SetMouseShape(w.CursorShape);
    }
  }
  CloseDropDown(menu);
}

}  // namespace tesseral::demo

// Appended to a file that includes every installed header: the option structs filled the
// way the README fills them, with designated initialisers that leave fields out.
using namespace tesseral;

int main() {
  const MenuDefinition bar{.name = "Bar", .header = 60, .labels = {" eXit", " File"},
                           .x1 = 1, .y1 = 1, .x2 = 638, .y2 = 12};
  const MenuDefinition file{.name = "File", .header = 70, .labels = {" Open", " Save"},
                            .layout = MenuLayout::kDropDown, .below = 62, .width = 80};
  const PictureDefinition picture{.name = "dot~", .width = 1, .height = 1};
  const hosts::HeadlessOptions headless{.scriptPath = "app.script"};
  const hosts::WindowOptions window{.programName = "app", .title = "App"};
  const hosts::AppOptions app{.title = "App"};
  const FormColours colours{.focus = Colour::kRed};
  const ControlValue value{.checked = true};
  const Timer timer{.retraces = 30};
  const EventLoop loop{.menuBar = "Bar"};
  const Rect rect{.x1 = 10, .y1 = 10};
  return bar.header + file.header + picture.width + static_cast<int>(headless.scriptPath.size()) +
         window.scale + static_cast<int>(app.title.size()) + Index(colours.text) +
         (value.checked ? 1 : 0) + timer.retraces + static_cast<int>(loop.menuBar.size()) +
         rect.x1;
}

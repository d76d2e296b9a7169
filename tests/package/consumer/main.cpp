// A program outside the tree: it sees only the installed front door.
#include <tesseral/tesseral.h>

#include <cstdio>

namespace {

// A machine of the program's own: frames go nowhere and no input ever comes.
class QuietMachine : public tesseral::platform::PcMachine {
 public:
  void WaitRetrace() override {}
};

}  // namespace

int main() {
  QuietMachine machine;
  machine.SetDisplayMode(tesseral::platform::DisplayMode::kGraphics640x480);
  tesseral::Toolkit toolkit(machine);
  tesseral::ClearScreen(2);

  tesseral::MenuDefinition bar;
  bar.name = "Bar";
  bar.header = 60;
  bar.labels = {" eXit", " Hello"};
  bar.x1 = 1, bar.y1 = 1, bar.x2 = 638, bar.y2 = 12;
  if (!tesseral::AddMenu(bar) || tesseral::OpenMenu("Bar") != 60) {
    std::puts("the bar was not built");
    return 1;
  }
  const int barColour = machine.Vga().PixelAt(600, 6);
  const int screenColour = machine.Vga().PixelAt(600, 100);
  if (barColour != 7 || screenColour != 2) {
    std::printf("saw %d on the bar and %d below it\n", barColour, screenColour);
    return 1;
  }
  std::puts("consumer ok");
  return 0;
}

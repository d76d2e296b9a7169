// A program outside the tree: it sees only the installed front door.
#include <tesseral/tesseral.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

// A machine of the program's own: frames go nowhere and no input comes but what it queues,
// delivered at each retrace as every host does.
class QuietMachine : public tesseral::platform::PcMachine {
 public:
  void WaitRetrace() override { DeliverInput(++frames_); }

 private:
  std::uint64_t frames_ = 0;
};

}  // namespace

int main() {
  using namespace tesseral;
  QuietMachine machine;
  machine.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  Toolkit toolkit(machine);
  ClearScreen(2);

  const MenuDefinition bar{.name = "Bar",
                           .header = 60,
                           .labels = {" eXit", " Hello"},
                           .x1 = 1,
                           .y1 = 1,
                           .x2 = 638,
                           .y2 = 12};
  if (!AddMenu(bar) || OpenMenu("Bar") != 60) {
    std::puts("the bar was not built");
    return 1;
  }
  const int barColour = machine.Vga().PixelAt(600, 6);
  const int screenColour = machine.Vga().PixelAt(600, 100);
  if (barColour != 7 || screenColour != 2) {
    std::printf("saw %d on the bar and %d below it\n", barColour, screenColour);
    return 1;
  }

  machine.Input().Key(platform::keystroke::kAltX);
  std::string_view left;
  RunMenuBar("Bar", [&](std::int16_t item) {
    left = BtnLabel(Widgets().Btns[item]);
    return BarAction::kLeave;
  });
  if (left != " eXit") {
    std::puts("Alt-X did not leave the bar");
    return 1;
  }
  std::puts("consumer ok");
  return 0;
}

// hello: a menu bar of its own, a drop-down below its Greet item, a message box and an eXit.
// `hello` opens a window; `hello --script FILE` runs without one, the input read from FILE;
// `hello --help` tells the rest. Built with Emscripten, the same main runs it in a web page.
#include <tesseral/app.h>
#include <tesseral/tesseral.h>

#include <string>

using namespace tesseral;

// The bar's items are its header's next records: 21 eXit, 22 Greet.
BarAction Activate(std::int16_t item) {
  if (BtnLabel(Widgets().Btns[item]) == " eXit") return BarAction::kLeave;
  const DropDown menu = RunDropDown("Greetings", OutsideClick::kCloses);
  if (menu.chosen != 0) {
    const std::string greeting(BtnLabel(Widgets().Btns[menu.chosen]).substr(1));
    MsgBox(15, 4, greeting + ", world!", "OK");
  }
  CloseDropDown(menu);
  return BarAction::kStay;
}

void Hello(platform::Host& host) {
  host.SetDisplayMode(platform::DisplayMode::kGraphics640x480);
  Toolkit toolkit(host);
  ClearScreen(1);
  AddMenu({.name = "HelloBar",
           .header = 20,
           .labels = {" eXit", " Greet"},
           .x1 = 1,
           .y1 = 1,
           .x2 = 638,
           .y2 = 12});
  AddMenu({.name = "Greetings",
           .header = 30,
           .labels = {" Hello", " Good day"},
           .layout = MenuLayout::kDropDown,
           .below = 22,
           .width = 88});
  DefaultCursor();
  RunMenuBar("HelloBar", Activate);
  host.SetDisplayMode(platform::DisplayMode::kText);
  host.PrintLine("Goodbye.");
}

// Closing the window, a signal or a script's end reach Hello as platform::HostClosed from
// the retrace wait inside RunMenuBar; hello has nothing to save, so it lets it pass and the
// entry ends the run as by eXit.
int main(int argc, char** argv) {
  return hosts::RunFromCommandLine(Hello, argc, argv, {.title = "Hello"});
}

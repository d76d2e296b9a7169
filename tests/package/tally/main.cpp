// tally: counts how often Count was chosen, kept in tally.txt between runs. Written from the
// README alone, as a new user would; it ends without going back to text mode, so its web
// page must show "Run again" all the same.
#include <tesseral/app.h>
#include <tesseral/tesseral.h>

#include <fstream>
#include <string>

using namespace tesseral;

int LoadCount() {
  std::ifstream in("tally.txt");
  int n = 0;
  in >> n;
  return n;
}

void SaveCount(int n) {
  std::ofstream("tally.txt") << n << '\n';
}

void Tally(platform::Host& host) {
  Toolkit toolkit(host);
  ClearScreen(2);
  SetBackColor(2);
  DefaultCursor();
  int count = LoadCount();
  MenuDefinition bar{.name = "Bar",
                     .header = 60,
                     .labels = {" eXit", " Count"},
                     .x1 = 1,
                     .y1 = 1,
                     .x2 = 638,
                     .y2 = 12};
  AddMenu(bar);
  try {
    RunMenuBar("Bar", [&](std::int16_t item) {
      if (BtnLabel(Widgets().Btns[item]) == " eXit") return BarAction::kLeave;
      ++count;
      MsgBox(15, 1, "Count: " + std::to_string(count), "OK");
      return BarAction::kStay;
    });
  } catch (const platform::HostClosed&) {
    SaveCount(count);
    throw;
  }
  SaveCount(count);
}

int main(int argc, char** argv) {
  return hosts::RunFromCommandLine(Tally, argc, argv, {.title = "Tally"});
}

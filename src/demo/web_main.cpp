// The demo in a web page: the page calls tesseral_run (again for "Run again") and learns
// from the returned promise when the program has ended. The link exports it by name.
#include "demo/program.h"
#include "hosts/browser/browser_run.h"
#include "tesseral/core/toolkit.h"

namespace {

// Where the current toolkit's cursor has its hot spot; asked only while the program runs.
tesseral::hosts::ScreenPoint CursorHotSpot() {
  const tesseral::CursorState& cursor = tesseral::Current().cursor;
  return {cursor.x + cursor.hotX, cursor.y + cursor.hotY};
}

}  // namespace

extern "C" void tesseral_run() {
  tesseral::hosts::RunInBrowser(tesseral::demo::RunProgram, CursorHotSpot);
}

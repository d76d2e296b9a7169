// The demo in a web page: the page calls tesseral_run (again for "Run again") and learns
// from the returned promise when the program has ended.
#include <emscripten/emscripten.h>

#include "demo/program.h"
#include "hosts/browser/browser_run.h"

extern "C" EMSCRIPTEN_KEEPALIVE void tesseral_run() {
  tesseral::hosts::RunInBrowser(tesseral::demo::RunProgram);
}

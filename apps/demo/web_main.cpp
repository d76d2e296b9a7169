// The demo in a web page: the page calls tesseral_run (again for "Run again") and learns
// from the returned promise when the program has ended. The link exports it by name.
#include "demo/program.h"
#include "tesseral/hosts/browser/browser_run.h"

extern "C" void tesseral_run() {
  tesseral::hosts::RunInBrowser(tesseral::demo::RunProgram);
}

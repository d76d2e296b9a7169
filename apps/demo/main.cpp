// tesseral-demo: the demonstration program of the TESSERAL toolkit.
//
// The command line is every program's (hosts::RunCommandLine); only the window is the
// demo's own: its host is a module loaded when a window opens (window_module.h).
#include "demo/program.h"
#include "tesseral/hosts/command_line/command_line.h"
#include "window_module.h"

#ifndef TESSERAL_VERSION
#define TESSERAL_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  return tesseral::hosts::RunCommandLine(
      tesseral::demo::RunProgram, argc, argv,
      {.name = "tesseral-demo",
       .title = "TESSERAL",
       .description = "The demonstration program of the TESSERAL toolkit.",
       .version = TESSERAL_VERSION,
       .helpName = "the demo"},
      tesseral::apps::RunInWindowModule);
}

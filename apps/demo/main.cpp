// tesseral-demo: the demonstration program of the TESSERAL toolkit.
//
// The command line is every program's (hosts::RunCommandLine); only the window is the
// demo's own: its host is a module loaded when a window opens (window_module.h).
#include "demo/program.h"
#include "demo_options.h"
#include "tesseral/hosts/command_line/command_line.h"
#include "window_module.h"

int main(int argc, char** argv) {
  return tesseral::hosts::RunCommandLine(tesseral::demo::RunProgram, argc, argv,
                                         tesseral::apps::DemoOptions(),
                                         tesseral::apps::RunInWindowModule);
}

// RunFromCommandLine of a native build: the command line, the window through SDL.
#include "tesseral/app.h"
#include "tesseral/hosts/command_line/command_line.h"
#include "tesseral/hosts/sdl/window_run.h"

namespace tesseral::hosts {

int RunFromCommandLine(const Program& program, int argc, char** argv, const AppOptions& options) {
  return RunCommandLine(program, argc, argv, options, RunInWindow);
}

}  // namespace tesseral::hosts

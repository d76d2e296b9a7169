// The command line of RunFromCommandLine, with the window opened by the caller's own means
// (the demo loads its window host as a module, so that a headless run never loads SDL).
#pragma once

#include <functional>
#include <iosfwd>

#include "tesseral/hosts/command_line/app_options.h"
#include "tesseral/hosts/common/program.h"
#include "tesseral/hosts/sdl/window_run.h"

namespace tesseral::hosts {

// Opens the window and runs the program in it: RunInWindow, or what stands in for it.
using WindowRunner = std::function<int(const Program&, const WindowOptions&, std::ostream&)>;

// RunFromCommandLine of a native build, the window opened by `runWindow`.
int RunCommandLine(const Program& program, int argc, char** argv, const AppOptions& options,
                   const WindowRunner& runWindow);

}  // namespace tesseral::hosts

// The window host as a module of its own, loaded only when a window opens, so that a run
// without a window never loads SDL and the libraries SDL brings with it.
//
// The module holds the window host and everything it uses, its own symbols hidden, and
// offers one function. It learns of the program only through the call: the program, and
// the hot spot probe in the options, run the executable's own toolkit.
#pragma once

#include <iosfwd>

#include "tesseral/hosts/common/program.h"
#include "tesseral/hosts/sdl/window_run.h"

namespace tesseral::apps {

// What the executable hands the module; `version` must be the module's own, since the two
// share these types' layout.
struct WindowCall {
  const char* version;
  const hosts::Program* program;
  const hosts::WindowOptions* options;
  std::ostream* err;
};

// The module's one function, found by this name: hosts::RunInWindow with the call's
// arguments, or 2 with a message when the versions differ.
inline constexpr const char* kWindowEntry = "tesseral_demo_run_in_window";
using WindowEntry = int (*)(const WindowCall*);

// Loads the module from the executable's folder and runs the program in a window. Returns
// the exit status of hosts::RunInWindow, or 2 with a message when the module cannot be
// loaded.
int RunInWindowModule(const hosts::Program& program, const hosts::WindowOptions& options,
                      std::ostream& err);

}  // namespace tesseral::apps

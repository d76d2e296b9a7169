// The application's front door: one command line for every program, and the same program
// in a web page. Beside <tesseral/tesseral.h>, this is all a program of its own includes:
//
//   int main(int argc, char** argv) {
//     return tesseral::hosts::RunFromCommandLine(MyProgram, argc, argv, {.title = "Notes"});
//   }
//
// A program keeps its own files with hosts::KeptFile (tesseral/hosts/saving/kept_file.h,
// included here). Linked as tesseral::app (CMake) or tesseral-app (pkg-config).
#pragma once

// Below C++20 the build stops here, with one message.
#include "tesseral/core/cxx20.h"
#if __cplusplus >= 202002L

#include "tesseral/hosts/command_line/app_options.h"
#include "tesseral/hosts/common/program.h"
#include "tesseral/hosts/saving/kept_file.h"

namespace tesseral::hosts {

// Runs the program as its command line asks, and returns the exit status for main:
//   (nothing)          in a window (--scale N, --fullscreen, --record FILE)
//   --script FILE      headless, its input from FILE (- for standard input), with --out DIR
//                      for its screenshots and --gif FILE for a recording
//   --help, --version  says so and returns 0
// The statuses: 0 when the program ended (by its own exit, or as its window was closed, a
// signal came or the script ran to its end); 1 when a script's run failed; 2 when the
// command line, a script or an output place was refused, with nothing run; 3 when the
// window's display was lost. Closing the window, SIGINT, SIGTERM, SIGHUP and a script's
// `quit` or end reach the program as platform::HostClosed thrown from its next retrace
// wait: a program that saves its work catches it, saves, and returns (or lets it pass).
// A program that ends by any other exception has its message said on standard error
// ("NAME: message"; one that is no std::exception is said to be so) and the status 1: how
// it says its work was not saved.
// Under Emscripten the program runs in the web page instead, again after each "Run again";
// the call then never returns.
int RunFromCommandLine(const Program& program, int argc, char** argv,
                       const AppOptions& options = {});

}  // namespace tesseral::hosts

#endif  // C++20

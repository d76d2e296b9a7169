// The command line of tesseral-demo: its options (each host adds its own group), --help,
// --version and errors, and the host it picks. The process's own concerns (standard streams
// and signals) are main's; this part takes its streams and its window as given, so that it
// runs in-process too (the command line's fuzz target).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "tesseral/hosts/sdl/window_run.h"

namespace tesseral::apps {

struct CommandLineIo {
  std::istream& in;   // a script given as "-"
  std::ostream& out;  // the report, --help and --version
  std::ostream& err;  // messages
  // Descriptors that `in`, `out` and `err` are, which no output of a run may be.
  std::vector<int> standardStreams;
  // Why `in` cannot give a script, or "" (looked at before a script is read from it).
  std::function<std::string()> inputProblem;
  // Called before a headless run starts (the process's signal handlers).
  std::function<void()> headlessStart;
  // Runs the demo in a window; its exit status.
  std::function<int(const hosts::WindowOptions&)> window;
};

// Parses the arguments (argv[0] is the program) and runs the demo headless or in a window.
// Returns the exit status: 2 for an option refused, else the run's.
int RunCommandLine(int argc, const char* const* argv, const CommandLineIo& io);

}  // namespace tesseral::apps

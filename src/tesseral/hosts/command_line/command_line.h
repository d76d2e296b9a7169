// The command line of every program (RunFromCommandLine of tesseral/app.h): its options (each
// host adds its own group), --help, --version and errors, and the host it picks, with the
// window opened by the caller's own means (the demo loads its window host as a module, so
// that a headless run never loads SDL).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "tesseral/hosts/command_line/app_options.h"
#include "tesseral/hosts/common/program.h"
#include "tesseral/hosts/window/window_options.h"

namespace tesseral::hosts {

// Opens the window and runs the program in it: RunInWindow, or what stands in for it.
using WindowRunner = std::function<int(const Program&, const WindowOptions&, std::ostream&)>;

// The command line of a process: its standard streams and signals, the report's delivery on
// standard output, the exit status for main.
int RunCommandLine(const Program& program, int argc, char** argv, const AppOptions& options,
                   const WindowRunner& runWindow);

// The same with its streams and its window as given, so that it runs in-process too (the
// command line's fuzz target).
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
  // Runs the program in a window; its exit status.
  std::function<int(const WindowOptions&)> window;
  // Whether `err` is a terminal, where a person waits: a script that is a named pipe is said
  // to be awaited when it has not come within a second.
  bool errIsTerminal = false;
};

// Parses the arguments (argv[0] is the program) and runs the program headless or in a window.
// Returns the exit status: 2 for an option refused or arguments that are not a command line
// (argc below 1, argv or one of its first argc entries null), else the run's. The program's
// name and title are escaped where printed (Shown).
int RunCommandLine(const Program& program, int argc, const char* const* argv,
                   const AppOptions& options, const CommandLineIo& io);

// The program's name in messages: the options', or its file's (argv[0]).
std::string ProgramName(const AppOptions& options, int argc, const char* const* argv);

}  // namespace tesseral::hosts

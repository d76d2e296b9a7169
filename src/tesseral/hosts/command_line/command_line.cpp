// The command line every program gets: the program itself reads no command line,
// environment or file; the options belong to the host that stands in for the machine
// beneath. Each host adds its own group of options and the run picks the host from what was
// given.
#include "tesseral/hosts/command_line/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "tesseral/hosts/common/script_commands.h"
#include "tesseral/hosts/files/atomic_file.h"
#include "tesseral/hosts/headless/headless_run.h"

#ifndef TESSERAL_VERSION
#define TESSERAL_VERSION "unknown"
#endif

namespace tesseral::hosts {

namespace {

constexpr int kRefused = 2;  // a bad option or value, as for a refused script

// The window's part of the help, after "Without --script " and how it names the program.
constexpr const char* kWindowHelp = R"( runs in a window.
Host keys, which the program never sees:
  Alt-Enter            full screen on and off
  Ctrl-F10             capture the mouse pointer for the program, and release it
  PrintScreen, Ctrl-F5 the screen as tesseral-NNN.png in the current folder
A desktop may keep PrintScreen for its own screenshots, so that it never reaches the
window; Ctrl-F5 does the same and desktops rarely take it.
The cursor follows the desktop pointer over the frame, and in a drag with a button held
beyond it, the frame's nearest edge; captured, the pointer moves it as a mouse does
(relative motion) and cannot leave the window until released.
Closing the window, SIGINT, SIGTERM or SIGHUP ends the program as its own eXit does: the
report on standard output, exit status 0. Losing the display (the X server gone, the
window killed or destroyed from outside) ends it the same way with exit status 3. A
--record FILE that cannot be written is refused (status 2) before the window opens.

)";

// The script's part of the help: its commands are the table's (common/script_commands.h).
constexpr const char* kScriptHelpHead =
    "Script commands, one a line ('#' starts a comment line):\n";
constexpr const char* kScriptHelpTail =
    R"(Exit status: 0 when the script ran to its end, 1 when the run failed (an expect, a goto
that cannot arrive, the program ending before the script), 2 when the script or an
option was refused (a script that cannot be read, an --out, --gif or --record place that
cannot be written, an output that is the script, another output or standard output,
standard output closed, not enough memory for the script); then nothing runs and nothing
is written. A script is at most 64 MiB and a line at most 4096 bytes. Every file (shot, --gif,
--record) is written beside its place and renamed into it when complete, replacing an
earlier file; a write that fails leaves the earlier file as it was. When the report
cannot be written to standard output (it is full) the exit status is 1 at least.)";

struct CommandLine {
  CLI::Option* script = nullptr;
  std::string scriptPath;
  std::string outDir = ".";
  std::string gifPath;
  WindowOptions window;
};

// A file option's value must name a file: an empty output would silently record nothing, and
// an empty script would be refused with a message naming nothing.
std::string NamesAFile(const std::string& value) {
  return value.empty() ? "no file name given" : "";
}

void AddHeadlessOptions(CLI::App& app, CommandLine& line) {
  line.script = app.add_option("--script", line.scriptPath,
                               "Run without a window, the input read from FILE (- for "
                               "standard input); see the script commands below")
                    ->type_name("FILE")
                    ->check(NamesAFile);
  app.add_option("--out", line.outDir,
                 "Folder for the script's screenshots, created when the first one is "
                 "written (default: the current folder)")
      ->type_name("DIR")
      ->needs(line.script);
  app.add_option("--gif", line.gifPath,
                 "Also record every frame the display shows as an animated GIF")
      ->type_name("FILE")
      ->check(NamesAFile)
      ->needs(line.script);
}

void AddWindowOptions(CLI::App& app, CommandLine& line) {
  app.add_option("--scale", line.window.scale,
                 "Window pixels per screen pixel, a whole number (default: the largest that "
                 "fits the desktop)")
      ->type_name("N")
      ->check(CLI::Range(1, 16))
      ->excludes(line.script);
  app.add_flag("--fullscreen", line.window.fullscreen, "Start in full screen")
      ->excludes(line.script);
  app.add_option("--record", line.window.recordPath,
                 "Write the session's input to FILE as a script, which --script FILE replays")
      ->type_name("FILE")
      ->check(NamesAFile)
      ->excludes(line.script);
}

// While a script that is a named pipe (FIFO) is awaited, says so once a second has passed:
// opening one blocks until a program opens it to write, and the run starts only when it has
// been written to its end. Said on a terminal only, where a person waits for the run.
class AwaitedScriptNotice {
 public:
  AwaitedScriptNotice(const std::string& path, bool toTerminal, std::ostream& err) {
    struct stat info {};
    if (!toTerminal || path == "-" || stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode)) {
      return;
    }
    waiter_ = std::thread([this, &err, name = ScriptDisplayName(path)] {
      std::unique_lock lock(mutex_);
      if (!read_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; })) {
        err << name
            << ": waiting for the script: it is a named pipe, read when a program has written "
               "it and closed it\n"
            << std::flush;
      }
    });
  }
  AwaitedScriptNotice(const AwaitedScriptNotice&) = delete;
  AwaitedScriptNotice& operator=(const AwaitedScriptNotice&) = delete;
  ~AwaitedScriptNotice() { Read(); }

  // The script has been read (or refused): nothing more is said.
  void Read() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    read_.notify_all();
    if (waiter_.joinable()) waiter_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable read_;
  bool done_ = false;
  std::thread waiter_;
};

int RunHeadless(const Program& program, const CommandLine& line, const CommandLineIo& io) {
  if (line.scriptPath == "-" && io.inputProblem) {
    if (const std::string problem = io.inputProblem(); !problem.empty()) {
      io.err << ScriptDisplayName("-") << ": cannot be read: " << problem << '\n';
      return kRefused;
    }
  }
  HeadlessOptions options;
  options.scriptPath = line.scriptPath;
  options.outDir = line.outDir;
  options.gifPath = line.gifPath;
  options.standardStreams = io.standardStreams;
  if (io.headlessStart) io.headlessStart();
  AwaitedScriptNotice notice(line.scriptPath, io.errIsTerminal, io.err);
  options.scriptRead = [&notice] { notice.Read(); };
  return RunScriptFile(program, options, io.in, io.out, io.err);
}

// Why standard input cannot give a script, or "". A closed standard input reads as an
// empty stream, which would run as an empty script, so it is looked at first.
std::string StandardInputProblem() {
  struct stat info {};
  if (fstat(STDIN_FILENO, &info) != 0) return "standard input is closed";
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  return {};
}

// Standard output carries the program's report; a run that could not deliver it failed.
// Closed, it is found before anything runs (a file opened later would take its place).
bool StandardOutputOpen() {
  return fcntl(STDOUT_FILENO, F_GETFD) != -1;
}

// A closed standard error is pointed at nothing, so that no file opened later becomes it.
void KeepStandardErrorTaken() {
  if (fcntl(STDERR_FILENO, F_GETFD) != -1) return;
  const int fd = open("/dev/null", O_WRONLY);
  if (fd >= 0 && fd != STDERR_FILENO) {
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
}

int WithReportWritten(const std::string& name, int status) {
  errno = 0;
  const bool flushed = std::cout.flush().good() && std::fflush(stdout) == 0;
  if (flushed && std::ferror(stdout) == 0) return status;
  const int reason = errno;
  std::cerr << name << ": the report could not be written to standard output"
            << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
  return status == 0 ? 1 : status;
}

}  // namespace

std::string ProgramName(const AppOptions& options, int argc, const char* const* argv) {
  if (!options.name.empty()) return options.name;
  if (argc > 0 && argv != nullptr && argv[0] != nullptr && argv[0][0] != '\0') {
    const std::string file = std::filesystem::path(argv[0]).filename().string();
    if (!file.empty()) return file;
  }
  return "tesseral";
}

namespace {

// What is wrong with the arguments main was given, or "": a command line has at least the
// program's name, and no argument is missing.
std::string MissingArguments(int argc, const char* const* argv) {
  if (argv == nullptr) return "argv is null";
  if (argc < 1) return "argc is " + std::to_string(argc) + ", where at least the program's name is";
  for (int i = 0; i < argc; ++i) {
    if (argv[i] == nullptr) return "argv[" + std::to_string(i) + "] is null";
  }
  return {};
}

// RunCommandLine with the program's name already worked out. The name and the title are
// printed escaped; the window's title bar gets the title as it is.
int RunNamed(const Program& program, const std::string& rawName, int argc, const char* const* argv,
             const AppOptions& options, const CommandLineIo& io) {
  // The name can come from whoever starts the process (argv[0]): escaped as every word
  // quoted in a message is.
  const std::string name = ShownPath(rawName);
  if (const std::string missing = MissingArguments(argc, argv); !missing.empty()) {
    io.err << name << ": the command line cannot be read: " << missing
           << " (main's argc and argv are passed on as they came)\n";
    return kRefused;
  }
  const std::string& title = options.title.empty() ? rawName : options.title;
  CLI::App app{options.description.empty() ? Shown(title, kMaxShownPathBytes) : options.description,
               name};
  app.set_version_flag("--version",
                       name + " " + (options.version.empty() ? TESSERAL_VERSION : options.version));
  app.footer("Without --script " + (options.helpName.empty() ? "the program" : options.helpName) +
             kWindowHelp + kScriptHelpHead + ScriptCommandsHelp(ScriptCommands()) +
             kScriptHelpTail);
  CommandLine line;
  AddHeadlessOptions(app, line);
  AddWindowOptions(app, line);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e, io.out, io.err);  // --help, --version
    // The message quotes what was given: shown as the script's messages show names.
    io.err << Shown(e.what(), 400) << "\nRun with --help for more information.\n";
    return kRefused;
  }
  if (line.script->count() > 0) return RunHeadless(program, line, io);
  line.window.programName = name;
  line.window.title = title;
  line.window.noDisplayHint = "Run it headless instead, with a script: " + name +
                              " --script FILE (see " + name + " --help).";
  return io.window(line.window);
}

}  // namespace

int RunCommandLine(const Program& program, int argc, const char* const* argv,
                   const AppOptions& options, const CommandLineIo& io) {
  return RunNamed(program, ProgramName(options, argc, argv), argc, argv, options, io);
}

int RunCommandLine(const Program& program, int argc, char** argv, const AppOptions& options,
                   const WindowRunner& runWindow) {
  const std::string rawName = ProgramName(options, argc, argv);
  const std::string name = ShownPath(rawName);  // as RunNamed shows it
  KeepStandardErrorTaken();
  if (!StandardOutputOpen()) {
    std::cerr << name << ": standard output is closed: the report could not be written\n";
    return kRefused;
  }
  const CommandLineIo io{
      std::cin,
      std::cout,
      std::cerr,
      {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO},
      StandardInputProblem,
      // An interrupted headless run leaves no half file; the window has its own handlers.
      RemoveTemporariesOnSignals,
      [&](const WindowOptions& window) { return runWindow(program, window, std::cerr); },
      isatty(STDERR_FILENO) == 1};
  try {
    return WithReportWritten(name, RunNamed(program, rawName, argc, argv, options, io));
  } catch (const std::bad_alloc&) {
    std::cerr << name << ": there is not enough memory\n";
    return kRefused;
  } catch (const std::exception& e) {
    std::cerr << name << ": " << e.what() << '\n';
    return 1;
  } catch (...) {
    // Anything else a program throws would end the process by std::terminate.
    std::cerr << name << ": the program ended by an exception that is not a std::exception\n";
    return 1;
  }
}

}  // namespace tesseral::hosts

// tesseral-demo: the demonstration program of the TESSERAL toolkit.
//
// The program itself reads no command line, environment or file: the options belong to
// the host that stands in for the machine beneath. Each host adds its own group of options
// and main picks the host from what was given.
#include <sys/stat.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <string>

#include "demo/program.h"
#include "tesseral/hosts/headless/headless_run.h"
#include "tesseral/hosts/sdl/window_run.h"

#ifndef TESSERAL_VERSION
#define TESSERAL_VERSION "unknown"
#endif

namespace {

namespace hosts = tesseral::hosts;

constexpr int kRefused = 2;  // a bad option or value, as for a refused script

constexpr const char* kWindowHelp = R"(Without --script the demo runs in a window.
Host keys, which the program never sees:
  Alt-Enter            full screen on and off
  Ctrl-F10             capture the mouse pointer for the program, and release it
  PrintScreen, Ctrl-F5 the screen as tesseral-NNN.png in the current folder
A desktop may keep PrintScreen for its own screenshots, so that it never reaches the
window; Ctrl-F5 does the same and desktops rarely take it.
The cursor follows the desktop pointer over the frame, and in a drag with a button held
beyond it, the frame's nearest edge; captured, the pointer moves it as a mouse does
(relative motion) and cannot leave the window until released.
Closing the window, or SIGINT or SIGTERM, ends the program as its own eXit does.

)";

constexpr const char* kScriptHelp = R"(Script commands, one a line ('#' starts a comment line):
  wait N               N display frames pass (a poll takes two)
  move DX DY           the mouse moves by DX, DY pixels
  goto X Y             the mouse moves until the cursor's hot spot is at (X, Y),
                       X 0..638 and Y 0..478, as far as the cursor goes
  down B, up B         mouse button B (left or right) goes down or up
  click [B]            down B, wait 2, up B, wait 2 (B is left unless given)
  key K                one key: a character (a, A, =) or a name (Enter Escape Space Tab
                       Backspace Up Down Left Right Home End PgUp PgDn Insert Delete
                       F1..F12), with Shift-, Ctrl-, Alt- before it (Alt-X, Ctrl-A)
  type TEXT            every character after the blank, as keys
  hold M, release M    modifier LShift, RShift, Ctrl or Alt held or released
  shot NAME            the screen as a PNG, NAME inside the --out folder
  expect X Y C         pixel (X, Y) has colour C (0..15), else the run fails
  expect X1 Y1 X2 Y2 C every pixel of the rectangle has colour C
  quit                 the program ends now, as when its window is closed
Exit status: 0 when the script ran to its end, 1 when the run failed (an expect, a goto
that cannot arrive, the program ending before the script), 2 when the script or an
option was refused; then nothing runs and nothing is written. A script is at most
64 MiB and a line at most 4096 bytes.)";

struct CommandLine {
  CLI::Option* script = nullptr;
  std::string scriptPath;
  std::string outDir = ".";
  std::string gifPath;
  hosts::WindowOptions window;
};

void AddHeadlessOptions(CLI::App& app, CommandLine& line) {
  line.script = app.add_option("--script", line.scriptPath,
                               "Run without a window, the input read from FILE (- for "
                               "standard input); see the script commands below")
                    ->type_name("FILE");
  app.add_option("--out", line.outDir,
                 "Folder for the script's screenshots, created when the first one is "
                 "written (default: the current folder)")
      ->type_name("DIR")
      ->needs(line.script);
  app.add_option("--gif", line.gifPath,
                 "Also record every frame the display shows as an animated GIF")
      ->type_name("FILE")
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
      ->excludes(line.script);
}

void RunDemo(tesseral::platform::Host& host) {
  tesseral::demo::RunProgram(host);
}

// Why standard input cannot give a script, or "". A closed standard input reads as an
// empty stream, which would run as an empty script, so it is looked at first.
std::string StandardInputProblem() {
  struct stat info {};
  if (fstat(STDIN_FILENO, &info) != 0) return "standard input is closed";
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  return {};
}

int RunHeadless(const CommandLine& line) {
  if (line.scriptPath == "-") {
    if (const std::string problem = StandardInputProblem(); !problem.empty()) {
      std::cerr << hosts::ScriptDisplayName("-") << ": cannot be read: " << problem << '\n';
      return kRefused;
    }
  }
  hosts::HeadlessOptions options;
  options.scriptPath = line.scriptPath;
  options.outDir = line.outDir;
  options.gifPath = line.gifPath;
  return hosts::RunScriptFile(RunDemo, options, std::cin, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The demonstration program of the TESSERAL toolkit.", "tesseral-demo"};
  app.set_version_flag("--version", "tesseral-demo " TESSERAL_VERSION);
  app.footer(std::string(kWindowHelp) + kScriptHelp);
  CommandLine line;
  AddHeadlessOptions(app, line);
  AddWindowOptions(app, line);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);  // prints help, the version or the error
    return status == 0 ? 0 : kRefused;
  }

  try {
    if (line.script->count() > 0) return RunHeadless(line);
    line.window.programName = "tesseral-demo";
    line.window.noDisplayHint =
        "Run it headless instead, with a script: tesseral-demo --script FILE (see "
        "tesseral-demo --help).";
    return hosts::RunInWindow(RunDemo, line.window, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "tesseral-demo: " << e.what() << '\n';
    return 1;
  }
}

/*
 * Turns the demo's arguments into one run, either a script without a window or a session in a
 * window. The options are bound to the fields of a CommandLine, which parsing fills in, and the
 * presence of --script then decides the way: RunHeadless copies its share into HeadlessOptions,
 * while the window options go to the caller's window function. The two groups cannot be mixed,
 * since the headless options need --script and the window options exclude it. Refused arguments
 * end in status 2 before either host is started.
 */
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "demo/program.h"
#include "tesseral/hosts/headless/headless_run.h"

#ifndef TESSERAL_VERSION
// Must be a string literal, since --version joins it to the program's name by literal
// concatenation.
#define TESSERAL_VERSION "unknown"
#endif

namespace tesseral::apps {

namespace {

constexpr int kRefused = 2;  // a bad option or value, as for a refused script

// Ends with an empty line so that the script help, appended to it in the footer, starts a
// paragraph of its own.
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
Closing the window, SIGINT, SIGTERM or SIGHUP ends the program as its own eXit does: the
report on standard output, exit status 0. Losing the display (the X server gone, the
window killed or destroyed from outside) ends it the same way with exit status 3. A
--record FILE that cannot be written is refused (status 2) before the window opens.

)";

constexpr const char* kScriptHelp = R"(Script commands, one a line ('#' starts a comment line):
  wait N               N display frames pass (a poll takes two)
  move DX DY           the mouse moves by DX, DY pixels; the cursor follows as far as
                       one read of the driver carries (64 pixels left and up, 575 right
                       and 415 down from where the toolkit parks the pointer), beyond
                       which the driver's clamp cuts the motion, as with a real mouse
  goto X Y             the mouse moves until the cursor's hot spot is at (X, Y),
                       X 0..638 and Y 0..478, as far as the cursor goes
  down B, up B         mouse button B (left or right) goes down or up
  click [B]            down B, wait 2, up B, wait 2 (B is left unless given)
  key K                one key: a character (a, A, =, é) or a name (Enter Escape Space Tab
                       Backspace Up Down Left Right Home End PgUp PgDn Insert Delete
                       F1..F12), with Shift-, Ctrl-, Alt- before it (Alt-X, Ctrl-A)
  type TEXT            every character after the blank, as keys
                       (key and type take UTF-8, each character one of the font's
                       code page, 437; another is refused with its line)
  hold M, release M    modifier LShift, RShift, Ctrl or Alt held or released
  shot NAME            the screen as a PNG, NAME inside the --out folder (.png added
                       to a name without an extension; each part of it at most 200
                       bytes; no symbolic link followed inside the folder)
  expect X Y C         pixel (X, Y) has colour C (0..15), else the run fails
  expect X1 Y1 X2 Y2 C every pixel of the rectangle has colour C
  quit                 the program ends now, as when its window is closed
Exit status: 0 when the script ran to its end, 1 when the run failed (an expect, a goto
that cannot arrive, the program ending before the script), 2 when the script or an
option was refused (a script that cannot be read, an --out, --gif or --record place that
cannot be written, an output that is the script, another output or standard output,
standard output closed, not enough memory for the script); then nothing runs and nothing
is written. A script is at most 64 MiB and a line at most 4096 bytes. Every file (shot, --gif,
--record) is written beside its place and renamed into it when complete, replacing an
earlier file; a write that fails leaves the earlier file as it was. When the report
cannot be written to standard output (it is full) the exit status is 1 at least.)";

// CLI11 keeps references to these fields and writes through them while parsing, so the object must
// stay in place until parse returns. A field whose option is not given keeps its initial value.
struct CommandLine {
  // Owned by the CLI::App and valid only as long as it. Null until AddHeadlessOptions has run.
  CLI::Option* script = nullptr;
  std::string scriptPath;
  std::string outDir = ".";
  std::string gifPath;
  hosts::WindowOptions window;
};

// An output option's value must name a file: an empty one would silently record nothing.
std::string NamesAFile(const std::string& value) {
  // For a CLI11 check an empty result accepts the value and any other text is the error message,
  // so --gif "" is refused with this one.
  return value.empty() ? "no file name given" : "";
}

// Must run before AddWindowOptions, which uses the line.script set here for its exclusions.
void AddHeadlessOptions(CLI::App& app, CommandLine& line) {
  line.script = app.add_option("--script", line.scriptPath,
                               "Run without a window, the input read from FILE (- for "
                               "standard input); see the script commands below")
                    ->type_name("FILE");
  // Because of needs, --out without --script is a parse error and ends in status 2, rather than
  // being ignored by a window run.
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

// Each option here excludes --script, so "--script FILE --fullscreen" is refused whichever comes
// first.
void AddWindowOptions(CLI::App& app, CommandLine& line) {
  // The range includes both ends: 1 and 16 pass, 0 and 17 are parse errors.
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

void RunDemo(platform::Host& host) {
  demo::RunProgram(host);
}

int RunHeadless(const CommandLine& line, const CommandLineIo& io) {
  // Only "-" reads io.in, so a named script runs even when standard input is unusable. An unset
  // inputProblem skips the check, as calling an empty std::function would throw.
  if (line.scriptPath == "-" && io.inputProblem) {
    if (const std::string problem = io.inputProblem(); !problem.empty()) {
      io.err << hosts::ScriptDisplayName("-") << ": cannot be read: " << problem << '\n';
      return kRefused;
    }
  }
  hosts::HeadlessOptions options;
  options.scriptPath = line.scriptPath;
  options.outDir = line.outDir;
  options.gifPath = line.gifPath;
  options.standardStreams = io.standardStreams;
  // Comes after the check of standard input, so a run refused there never calls the hook, and
  // before the script is run. The hook may be unset.
  if (io.headlessStart) io.headlessStart();
  return hosts::RunScriptFile(RunDemo, options, io.in, io.out, io.err);
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, const CommandLineIo& io) {
  CLI::App app{"The demonstration program of the TESSERAL toolkit.", "tesseral-demo"};
  app.set_version_flag("--version", "tesseral-demo " TESSERAL_VERSION);
  app.footer(std::string(kWindowHelp) + kScriptHelp);
  CommandLine line;
  AddHeadlessOptions(app, line);
  AddWindowOptions(app, line);

  try {
    // CLI11 also throws for --help and --version, with exit code 0, so the handler has to tell
    // these from real errors.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e, io.out, io.err);  // --help, --version
    // The message quotes what was given: shown as the script's messages show names.
    io.err << hosts::Shown(e.what(), 400) << "\nRun with --help for more information.\n";
    // Replaces CLI11's own error codes, which differ by kind of error, with the one status the
    // help promises.
    return kRefused;
  }
  // Asks whether the option was given, not whether its path is empty: --script "" still goes to
  // the headless run and never opens a window.
  if (line.script->count() > 0) return RunHeadless(line, io);
  line.window.programName = "tesseral-demo";
  line.window.noDisplayHint =
      "Run it headless instead, with a script: tesseral-demo --script FILE (see "
      "tesseral-demo --help).";
  // The window function must be set, unlike the two optional hooks of CommandLineIo. Its result
  // becomes the exit status unchanged.
  return io.window(line.window);
}

}  // namespace tesseral::apps

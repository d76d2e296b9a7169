// The command line run in-process, with its streams and its window given: what it refuses
// and how it names the program.
#include "tesseral/hosts/command_line/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tesseral::hosts {
namespace {

// One run of the command line: its status, what it printed, whether the program ran, and
// the window's options if it asked for a window.
struct CommandLineRun {
  int status = -1;
  std::string out;
  std::string err;
  bool programRan = false;
  std::optional<WindowOptions> window;
};

CommandLineRun RunArguments(int argc, const char* const* argv, const AppOptions& options = {}) {
  CommandLineRun run;
  std::istringstream in;
  std::ostringstream out, err;
  const auto window = [&](const WindowOptions& opened) {
    run.window = opened;
    return 0;
  };
  const CommandLineIo io{in, out, err, {}, {}, {}, window, false};
  run.status =
      RunCommandLine([&](platform::Host&) { run.programRan = true; }, argc, argv, options, io);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Arguments that are no command line are refused as a bad option is, saying what is
// wrong, and nothing runs.
TEST(CommandLine, ArgumentsThatAreNoCommandLineAreRefused) {
  const char* const named[] = {"notes", nullptr};
  const char* const gap[] = {"notes", nullptr, "--help"};
  struct Case {
    int argc;
    const char* const* argv;
    std::string message;
  };
  const Case cases[] = {
      {0, named, "tesseral: the command line cannot be read: argc is 0, where at least"},
      {-3, named, "tesseral: the command line cannot be read: argc is -3"},
      {0, nullptr, "tesseral: the command line cannot be read: argv is null"},
      {2, nullptr, "tesseral: the command line cannot be read: argv is null"},
      {3, gap, "notes: the command line cannot be read: argv[1] is null"},
  };
  for (const Case& c : cases) {
    const CommandLineRun run = RunArguments(c.argc, c.argv);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_FALSE(run.programRan) << c.message;
    EXPECT_FALSE(run.window.has_value()) << c.message;
  }
}

// The program's name comes from whoever starts it (argv[0]) or from its options; a terminal
// must never take it for a control sequence, wherever it is printed.
TEST(CommandLine, TheProgramsNameIsPrintedEscaped) {
  const std::string hostile = "\x1B]0;pwned\a";
  const std::string shown = "\\x1B]0;pwned\\x07";
  const char* const bad[] = {hostile.c_str(), "--frobnicate"};
  const char* const version[] = {hostile.c_str(), "--version"};
  const char* const help[] = {hostile.c_str(), "--help"};
  const char* const window[] = {hostile.c_str()};
  const char* const plain[] = {"notes", "--help"};
  AppOptions named;
  named.name = hostile;
  AppOptions titled;
  titled.title = "Notes " + hostile;

  struct Case {
    const char* what;
    int argc;
    const char* const* argv;
    AppOptions options;
    std::string printed;  // found in standard output and error together
  };
  const Case cases[] = {
      {"a refused option", 2, bad, {}, "Run with --help"},
      {"--version", 2, version, {}, shown + " "},
      {"--help", 2, help, {}, shown},
      {"the options' name", 2, version, named, shown + " "},
      {"the options' title in --help", 2, plain, titled, "Notes " + shown},
  };
  for (const Case& c : cases) {
    const CommandLineRun run = RunArguments(c.argc, c.argv, c.options);
    const std::string printed = run.out + run.err;
    EXPECT_EQ(printed.find('\x1B'), std::string::npos) << c.what << ": " << printed;
    EXPECT_EQ(printed.find('\a'), std::string::npos) << c.what << ": " << printed;
    EXPECT_NE(printed.find(c.printed), std::string::npos) << c.what << ": " << printed;
  }

  // The window prints the name in its messages; its title bar shows the title as given.
  const CommandLineRun run = RunArguments(1, window, titled);
  ASSERT_TRUE(run.window.has_value());
  EXPECT_EQ(run.window->programName, shown);
  EXPECT_EQ(run.window->title, titled.title);
  EXPECT_EQ(run.window->noDisplayHint.find('\x1B'), std::string::npos) << run.window->noDisplayHint;

  // So do the messages of the process's own command line (here a failure it reports).
  std::string name = hostile;
  std::string word = "--fullscreen";
  char* process[] = {name.data(), word.data(), nullptr};
  ::testing::internal::CaptureStderr();
  const int status = RunCommandLine([](platform::Host&) {}, 2, process, {},
                                    [](const Program&, const WindowOptions&, std::ostream&) -> int {
                                      throw std::runtime_error("the window failed");
                                    });
  EXPECT_EQ(status, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), shown + ": the window failed\n");
}

// A program that ends by an exception is said and ends with status 1, whatever it threw: a
// std::exception by its message, anything else in general words (it was std::terminate).
TEST(CommandLine, AProgramsExceptionIsSaidWithStatusOne) {
  struct Case {
    const char* what;
    Program program;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"a std::exception", [](platform::Host&) { throw std::runtime_error("lost the notes"); },
       "prog: lost the notes\n"},
      {"an int", [](platform::Host&) { throw 42; },
       "prog: the program ended by an exception that is not a std::exception\n"},
  };
  for (const Case& c : cases) {
    std::string name = "prog", script = "--script", file = "/dev/null";
    char* process[] = {name.data(), script.data(), file.data(), nullptr};
    ::testing::internal::CaptureStderr();
    const int status =
        RunCommandLine(c.program, 3, process, {},
                       [](const Program&, const WindowOptions&, std::ostream&) { return 0; });
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << c.what;
  }
}

}  // namespace
}  // namespace tesseral::hosts

// tesseral-demo: the demonstration program of the TESSERAL toolkit.
//
// The program itself reads no command line, environment or file: the options belong to
// the host that stands in for the machine beneath (command_line.h). This part looks after
// the process: its standard streams, the report's delivery, signals, the window module.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include "command_line.h"
#include "demo/program.h"
#include "tesseral/hosts/files/atomic_file.h"
#include "window_module.h"

namespace {

namespace hosts = tesseral::hosts;

constexpr int kRefused = 2;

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

int WithReportWritten(int status) {
  errno = 0;
  const bool flushed = std::cout.flush().good() && std::fflush(stdout) == 0;
  if (flushed && std::ferror(stdout) == 0) return status;
  const int reason = errno;
  std::cerr << "tesseral-demo: the report could not be written to standard output"
            << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()) << '\n';
  return status == 0 ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  KeepStandardErrorTaken();
  if (!StandardOutputOpen()) {
    std::cerr << "tesseral-demo: standard output is closed: the report could not be written\n";
    return kRefused;
  }
  const tesseral::apps::CommandLineIo io{
      std::cin,
      std::cout,
      std::cerr,
      {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO},
      StandardInputProblem,
      // An interrupted headless run leaves no half file; the window has its own handlers.
      hosts::RemoveTemporariesOnSignals,
      [](const hosts::WindowOptions& options) {
        return tesseral::apps::RunInWindowModule(
            [](tesseral::platform::Host& host) { tesseral::demo::RunProgram(host); }, options,
            std::cerr);
      }};
  try {
    return WithReportWritten(tesseral::apps::RunCommandLine(argc, argv, io));
  } catch (const std::bad_alloc&) {
    std::cerr << "tesseral-demo: there is not enough memory\n";
    return kRefused;
  } catch (const std::exception& e) {
    std::cerr << "tesseral-demo: " << e.what() << '\n';
    return 1;
  }
}

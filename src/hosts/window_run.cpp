/*
 * Runs the demo program in an SDL window and turns the outcome into an exit status. Output places
 * are tried first, then the host is built, then a recorder is attached if a recording was asked
 * for, and the program runs until it returns. Only then is the recording ended and committed,
 * after a lost display too.
 */
#include "hosts/window_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>

#include "demo/program.h"
#include "hosts/atomic_file.h"
#include "hosts/sdl_host.h"
#include "hosts/window_recording.h"

namespace tesseral::hosts {

namespace {

constexpr int kRefused = 2;

// Why PrintScreen could not write into the current folder, or "".
std::string ScreenshotFolderProblem() {
  // Creating a file in a folder needs both write and search permission on it.
  if (access(".", W_OK | X_OK) == 0) return {};
  return std::strerror(errno);
}

}  // namespace

int RunInWindow(const WindowOptions& options, std::ostream& err) {
  // The recording's place is checked before the window opens.
  AtomicFile file;
  if (!options.recordPath.empty()) {
    std::string error;
    if (!file.Open(options.recordPath, error)) {
      err << "tesseral-demo: cannot write the recording to " << options.recordPath << ": " << error
          << '\n';
      return kRefused;
    }
  }
  // Screenshots are optional: a folder they cannot go to is said, and the session runs.
  if (const std::string problem = ScreenshotFolderProblem(); !problem.empty()) {
    err << "tesseral-demo: PrintScreen cannot write screenshots into the current folder: "
        << problem << '\n';
  }

  std::unique_ptr<SdlHost> host;
  try {
    host = std::make_unique<SdlHost>(options);
  } catch (const WindowUnavailable& e) {
    err << "tesseral-demo: no display is available for a window (SDL: " << e.what() << ").\n"
        << "Run it headless instead, with a script: tesseral-demo --script FILE "
           "(see tesseral-demo --help).\n";
    return kRefused;
  }

  std::optional<SessionRecorder> recorder;
  if (file.IsOpen()) {
    recorder.emplace(file.Stream());
    host->SetRecorder(&*recorder);
  }

  demo::RunProgram(*host);

  int status = 0;
  if (host->DisplayLost()) {
    err << "tesseral-demo: the display was lost (the X server went away, or the window was "
           "killed or destroyed): the session ended as by eXit\n";
    status = kDisplayLost;
  }
  if (recorder) {
    // End goes before Commit so that whatever it writes is in the committed file.
    recorder->End(host->EndFrame());
    std::string error;
    if (!file.Commit(error)) {
      err << "tesseral-demo: the recording " << options.recordPath
          << " could not be written: " << error << '\n';
      // A lost display keeps its own status even when the commit fails as well; both messages are
      // printed.
      if (status == 0) status = 1;
    }
  }
  return status;
}

}  // namespace tesseral::hosts

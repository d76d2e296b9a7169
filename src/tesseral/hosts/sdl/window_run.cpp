#include "tesseral/hosts/sdl/window_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>

#include "tesseral/hosts/files/atomic_file.h"
#include "tesseral/hosts/sdl/sdl_host.h"
#include "tesseral/hosts/window/window_recording.h"

namespace tesseral::hosts {

namespace {

constexpr int kRefused = 2;

// The streams a recording must not replace or be mixed into.
constexpr int kOutputStreams[] = {STDOUT_FILENO, STDERR_FILENO};

// Why PrintScreen could not write into the current folder, or "".
std::string ScreenshotFolderProblem() {
  if (access(".", W_OK | X_OK) == 0) return {};
  return std::strerror(errno);
}

}  // namespace

int RunInWindow(const Program& program, const WindowOptions& options, std::ostream& err) {
  const std::string& name = options.programName;
  // The recording's place is checked before the window opens.
  AtomicFile file;
  if (!options.recordPath.empty()) {
    std::string error = StandardStreamClash(options.recordPath, kOutputStreams);
    if (!error.empty() || !file.Open(options.recordPath, error)) {
      err << name << ": cannot write the recording to " << options.recordPath << ": " << error
          << '\n';
      return kRefused;
    }
  }
  // Screenshots are optional: a folder they cannot go to is said, and the session runs.
  if (const std::string problem = ScreenshotFolderProblem(); !problem.empty()) {
    err << name << ": PrintScreen cannot write screenshots into the current folder: " << problem
        << '\n';
  }

  std::unique_ptr<SdlHost> host;
  try {
    host = std::make_unique<SdlHost>(options);
  } catch (const DisplayLostAtStart&) {
    err << name
        << ": the display was lost (the X server went away) while the window was opening: "
           "the program did not run\n";
    return kDisplayLost;
  } catch (const DisplayUnsupported& e) {
    err << name << ": the window cannot be opened: " << e.what() << ".\n";
    if (!options.noDisplayHint.empty()) err << options.noDisplayHint << '\n';
    return kRefused;
  } catch (const WindowUnavailable& e) {
    err << name << ": no display is available for a window (SDL: " << e.what() << ").\n";
    if (!options.noDisplayHint.empty()) err << options.noDisplayHint << '\n';
    return kRefused;
  }
  // Once, at the start: the keys the window keeps for itself.
  err << name
      << ": the window's own keys: Alt-Enter full screen, Ctrl-F10 captures the pointer "
         "(and releases it), PrintScreen or Ctrl-F5 a screenshot\n";

  std::optional<SessionRecorder> recorder;
  if (file.IsOpen()) {
    recorder.emplace(file.Stream(), options.programName);
    host->SetRecorder(&*recorder);
  }

  try {
    program(*host);
  } catch (const platform::HostClosed&) {
    // A program that does not handle the close ends here all the same.
  }

  int status = 0;
  if (host->DisplayLost()) {
    err << name
        << ": the display was lost (the X server went away, or the window was killed or "
           "destroyed): the session ended as by eXit\n";
    status = kDisplayLost;
  }
  if (recorder) {
    recorder->End(host->EndFrame());
    std::string error;
    if (!file.Commit(error)) {
      err << name << ": the recording " << options.recordPath << " could not be written: " << error
          << '\n';
      if (status == 0) status = 1;
    }
  }
  return status;
}

}  // namespace tesseral::hosts

/*
 * Runs a program in an SDL window and turns the outcome into an exit code: 0 after a session, 1
 * for an incomplete recording, 2 when the window or the recording file cannot be opened. The host
 * is made before the file is truncated, so a missing display leaves an earlier recording as it
 * was.
 */
#include "tesseral/hosts/sdl/window_run.h"

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "tesseral/hosts/sdl/sdl_host.h"
#include "tesseral/hosts/window/window_recording.h"

namespace tesseral::hosts {

int RunInWindow(const Program& program, const WindowOptions& options, std::ostream& err) {
  const std::string& name = options.programName;
  std::unique_ptr<SdlHost> host;
  try {
    host = std::make_unique<SdlHost>(options);
  } catch (const WindowUnavailable& e) {
    err << name << ": no display is available for a window (SDL: " << e.what() << ").\n";
    if (!options.noDisplayHint.empty()) err << options.noDisplayHint << '\n';
    return 2;
  }

  std::ofstream file;
  std::optional<SessionRecorder> recorder;
  if (!options.recordPath.empty()) {
    file.open(options.recordPath, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file) {
      err << name << ": cannot write the recording to " << options.recordPath << '\n';
      return 2;
    }
    recorder.emplace(file);
    host->SetRecorder(&*recorder);
  }

  try {
    program(*host);
  } catch (const platform::HostClosed&) {
    // A program that does not handle the close ends here all the same.
  }

  if (recorder) {
    recorder->End(host->EndFrame());
    // A stream's failure state sticks, so this one test also catches a write that failed earlier.
    if (!file) {
      err << name << ": the recording " << options.recordPath
          << " could not be written completely\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace tesseral::hosts

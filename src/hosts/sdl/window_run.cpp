#include "hosts/window_run.h"

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "demo/program.h"
#include "hosts/sdl_host.h"
#include "hosts/window_recording.h"

namespace tesseral::hosts {

int RunInWindow(const WindowOptions& options, std::ostream& err) {
  std::unique_ptr<SdlHost> host;
  try {
    host = std::make_unique<SdlHost>(options);
  } catch (const WindowUnavailable& e) {
    err << "tesseral-demo: no display is available for a window (SDL: " << e.what() << ").\n"
        << "Run it headless instead, with a script: tesseral-demo --script FILE "
           "(see tesseral-demo --help).\n";
    return 2;
  }

  std::ofstream file;
  std::optional<SessionRecorder> recorder;
  if (!options.recordPath.empty()) {
    file.open(options.recordPath, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file) {
      err << "tesseral-demo: cannot write the recording to " << options.recordPath << '\n';
      return 2;
    }
    recorder.emplace(file);
    host->SetRecorder(&*recorder);
  }

  demo::RunProgram(*host);

  if (recorder) {
    recorder->End(host->EndFrame());
    if (!file) {
      err << "tesseral-demo: the recording " << options.recordPath
          << " could not be written completely\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace tesseral::hosts

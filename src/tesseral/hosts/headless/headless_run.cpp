#include "tesseral/hosts/headless/headless_run.h"

#include <memory>
#include <ostream>
#include <system_error>

#include "tesseral/hosts/files/atomic_file.h"
#include "tesseral/hosts/files/gif_recorder.h"

namespace tesseral::hosts {

int RunScript(const Program& program, std::string_view scriptText, const HeadlessOptions& options,
              std::ostream& out, std::ostream& err) {
  Script script;
  const std::vector<std::string> errors =
      ParseScript(scriptText, ScriptDisplayName(options.scriptPath), script);
  if (!errors.empty()) {
    for (const std::string& e : errors) err << e << '\n';
    return 2;
  }
  // Every place the run writes to is checked before anything runs.
  if (const std::string problem = OutputFolderProblem(options.outDir); !problem.empty()) {
    err << "--out " << options.outDir.string() << ": cannot write screenshots there: " << problem
        << '\n';
    return 2;
  }

  std::unique_ptr<GifRecorder> recorder;
  if (!options.gifPath.empty()) {
    recorder = std::make_unique<GifRecorder>();
    std::string error;
    if (!recorder->Open(options.gifPath, error)) {
      err << options.gifPath.string() << ": cannot write the recording: " << error << '\n';
      return 2;
    }
  }

  HeadlessHost host(script, out, err);
  host.SetOutputFolder(options.outDir);
  host.SetHotSpotProbe(options.hotSpot);
  host.SetRecorder(recorder.get());

  int status = 0;
  try {
    try {
      program(host);
    } catch (const platform::HostClosed&) {
      // A program that does not handle the close ends here all the same.
    }
    if (const int line = host.FirstLineNotRun(); line != 0) {
      err << script.fileName << ":" << line << ": not run: the program had ended"
          << (host.Closed() ? " at quit" : "") << '\n';
      status = 1;
    }
  } catch (const ScriptStop& stop) {
    err << stop.message << '\n';
    status = 1;
  }

  // The recording is kept however the run ended: up to a failure it shows what led there.
  if (recorder) {
    std::string error;
    if (!recorder->Finish(error)) {
      err << options.gifPath.string() << ": cannot write the recording: " << error << '\n';
      status = 1;
    }
  }
  return status;
}

int RunScriptFile(const Program& program, const HeadlessOptions& options, std::istream& in,
                  std::ostream& out, std::ostream& err) {
  std::string text;
  std::string error;
  if (!ReadScriptText(options.scriptPath, in, text, error)) {
    err << error << '\n';
    return 2;
  }
  return RunScript(program, text, options, out, err);
}

}  // namespace tesseral::hosts

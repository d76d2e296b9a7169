#include "tesseral/hosts/headless/headless_run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <ostream>
#include <system_error>

#include "tesseral/hosts/files/atomic_file.h"
#include "tesseral/hosts/files/gif_recorder.h"

namespace tesseral::hosts {

namespace {

namespace fs = std::filesystem;

// A reason the file layer gave, which may quote a name: shown as names are.
std::string Reason(const std::string& reason) {
  return Shown(reason, 2 * kMaxShownPathBytes);
}

// The files the run's outputs must not be, each looked at once for all of them.
struct RunFiles {
  explicit RunFiles(const HeadlessOptions& options)
      : script(options.scriptPath != "-" ? fs::path(options.scriptPath) : fs::path()),
        recording(options.gifPath) {}
  SameFileAs script;     // unless the script is standard input
  SameFileAs recording;  // where there is one
};

// Why `output` may not be written by this run, or "": it is the script, or a file that
// carries the report or the messages.
std::string OutputClash(const fs::path& output, const HeadlessOptions& options,
                        const RunFiles& files) {
  if (options.scriptPath != "-" && files.script(output)) return "it is the script";
  const auto& streams = options.standardStreams;
  if (options.scriptPath == "-" && std::find(streams.begin(), streams.end(), 0) != streams.end() &&
      IsFileOfDescriptor(output, 0)) {
    return "it is standard input, which gives the script";
  }
  return StandardStreamClash(output, streams);
}

// What is wrong with the shot's place, or "": the same checks as for every output, another
// output of the run, and a folder on the way that is a symbolic link (a shot stays inside
// the output folder).
std::string ShotProblem(std::string_view name, const HeadlessOptions& options,
                        const RunFiles& files) {
  const fs::path path = options.outDir / fs::path(std::string(name));
  if (std::string clash = OutputClash(path, options, files); !clash.empty()) return clash;
  if (!options.gifPath.empty() && files.recording(path)) return "it is the recording";
  return LinkProblem(options.outDir, name);
}

int RunParsed(const Program& program, const Script& script, const HeadlessOptions& options,
              std::ostream& out, std::ostream& err) {
  // Every place the run writes to is checked before anything runs.
  if (const std::string problem = OutputFolderProblem(options.outDir); !problem.empty()) {
    err << "--out " << ShownPath(options.outDir.native())
        << ": cannot write screenshots there: " << Reason(problem) << '\n';
    return 2;
  }
  const RunFiles files(options);
  if (!options.gifPath.empty()) {
    if (const std::string clash = OutputClash(options.gifPath, options, files); !clash.empty()) {
      err << ShownPath(options.gifPath.native()) << ": cannot write the recording: " << clash
          << '\n';
      return 2;
    }
  }
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const CompactStep& s = script.steps.Compact(i);
    if (s.kind() != CompactStep::kShot) continue;
    const std::string_view name = script.steps.Pooled(s);
    if (const std::string problem = ShotProblem(name, options, files); !problem.empty()) {
      err << script.fileName << ":" << script.steps.Line(i) << ": shot " << Shown(name)
          << ": cannot write it: " << problem << '\n';
      return 2;
    }
  }

  std::unique_ptr<GifRecorder> recorder;
  if (!options.gifPath.empty()) {
    recorder = std::make_unique<GifRecorder>();
    std::string error;
    if (!recorder->Open(options.gifPath, error)) {
      err << ShownPath(options.gifPath.native())
          << ": cannot write the recording: " << Reason(error) << '\n';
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
  if (const std::size_t more = host.WarningsNotShown(); more > 0) {
    err << script.fileName << ": and " << more
        << (more == 1 ? " more warning\n" : " more warnings\n");
  }

  // The recording is kept however the run ended: up to a failure it shows what led there.
  if (recorder) {
    std::string error;
    if (!recorder->Finish(error)) {
      err << ShownPath(options.gifPath.native())
          << ": cannot write the recording: " << Reason(error) << '\n';
      status = 1;
    }
  }
  return status;
}

int Refused(const std::vector<std::string>& errors, std::ostream& err) {
  for (const std::string& e : errors) err << e << '\n';
  return 2;
}

int OutOfMemory(const HeadlessOptions& options, std::ostream& err) {
  err << ScriptDisplayName(options.scriptPath)
      << ": cannot be run: there is not enough memory for the script\n";
  return 2;
}

}  // namespace

int RunScript(const Program& program, std::string_view scriptText, const HeadlessOptions& options,
              std::ostream& out, std::ostream& err) {
  Script script;
  try {
    const std::vector<std::string> errors =
        ParseScript(scriptText, ScriptDisplayName(options.scriptPath), script);
    if (!errors.empty()) return Refused(errors, err);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(options, err);
  }
  return RunParsed(program, script, options, out, err);
}

int RunScriptFile(const Program& program, const HeadlessOptions& options, std::istream& in,
                  std::ostream& out, std::ostream& err) {
  Script script;
  try {
    const std::vector<std::string> errors = ReadScript(options.scriptPath, in, script);
    if (options.scriptRead) options.scriptRead();
    if (!errors.empty()) return Refused(errors, err);
  } catch (const std::bad_alloc&) {
    if (options.scriptRead) options.scriptRead();
    return OutOfMemory(options, err);
  }
  return RunParsed(program, script, options, out, err);
}

}  // namespace tesseral::hosts

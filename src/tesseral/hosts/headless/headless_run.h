// A whole headless run: check the script, run the program on the headless host, report.
//
// Exit status: 0 when the script ran to its end (the program then ends as when its window
// is closed); 1 when the run failed (an expect, a goto that cannot arrive, a screenshot or
// recording that cannot be written, or the program ending before the script, naming the
// first line not run other than a `wait`, whose frames are no loss after the end); 2 when the
// script or the options were refused before anything ran, in which case nothing was written: a bad
// script, a script too large for the memory, an output place that cannot be written, or an output
// that is the script, another output of the run, a file of `standardStreams`, (a shot) reached
// through a symbolic link in the output folder, or an output folder that takes no new regular files
// (a folder of a pseudo file system such as /proc, /sys or /dev/fd). Messages go to `err`; `out`
// gets only what the program prints.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tesseral/hosts/common/program.h"
#include "tesseral/hosts/headless/headless_host.h"

namespace tesseral::hosts {

struct HeadlessOptions {
  std::string scriptPath = "-";  // "-" for standard input; names the script in messages
  // Where screenshots go. Created, with its parents, when the first one is written.
  std::filesystem::path outDir = ".";
  std::filesystem::path gifPath{};        // the recording; none when empty
  HotSpotProbe hotSpot = ToolkitHotSpot;  // for goto
  // Descriptors of the run's standard streams (0 for a script read as "-", 1 and 2 the
  // report and the messages, for a program that uses them so): no output of the run may be
  // the file one of them is.
  std::vector<int> standardStreams{};
  // Called by RunScriptFile once the script has been read or refused, before anything runs.
  std::function<void()> scriptRead{};
};

int RunScript(const Program& program, std::string_view scriptText, const HeadlessOptions& options,
              std::ostream& out, std::ostream& err);
// The same with the script read from options.scriptPath (`in` for "-").
int RunScriptFile(const Program& program, const HeadlessOptions& options, std::istream& in,
                  std::ostream& out, std::ostream& err);

}  // namespace tesseral::hosts

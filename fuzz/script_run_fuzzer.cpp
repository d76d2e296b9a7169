// The headless host running the demo on a script made of arbitrary bytes. A script that
// parses is run with its frames bounded (each wait cut to a few polls, the whole to a
// budget) and every screenshot written to one scratch file. Whatever the script does:
// the run ends with status 0 or 1 (2 only for a refused script, and then nothing runs);
// every message names the file and a line; and when the script reached its end, or the
// program ended before it, standard output holds exactly the report.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "demo/program.h"
#include "tesseral/hosts/headless/headless_run.h"
#include "tesseral/hosts/headless/script.h"

namespace {

namespace hosts = tesseral::hosts;
namespace step = tesseral::hosts::step;

constexpr std::string_view kName = "fuzz.script";
constexpr int kMaxWait = 8;         // frames a wait may let pass here
constexpr int kFrameBudget = 1200;  // frames of all waits, clicks and keys together
constexpr int kMaxGotos = 24;       // each takes a few frames, or fails after sixteen

void Require(bool holds, const char* what, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// The script's lines, as they were written.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// The parsed script again, within the bounds above: each command's line as written, but
// waits cut short and every shot to one file.
std::string Bounded(const hosts::Script& script, std::string_view original) {
  const std::vector<std::string_view> lines = Lines(original);
  std::string text;
  int frames = 0;
  int gotos = 0;
  int lastLine = 0;
  for (const hosts::ScriptStep& s : script.steps) {
    if (s.line == lastLine) continue;  // a click's later steps
    lastLine = s.line;
    std::string line(lines[static_cast<std::size_t>(s.line - 1)]);
    if (const auto* wait = std::get_if<step::Wait>(&s.step)) {
      const int cut = wait->frames < kMaxWait ? wait->frames : kMaxWait;
      line = "wait " + std::to_string(cut);
      frames += cut;
    } else if (std::holds_alternative<step::Shot>(s.step)) {
      line = "shot shot.png";
    } else if (std::holds_alternative<step::Goto>(s.step)) {
      ++gotos;
    } else if (std::holds_alternative<step::Click>(s.step)) {
      frames += 4;
    } else if (const auto* keys = std::get_if<step::Keys>(&s.step)) {
      // A long `type` waits for the program to read its keys: about a poll a key.
      frames += 2 * static_cast<int>(keys->keys.size());
    }
    if (frames > kFrameBudget || gotos > kMaxGotos) break;
    text += line + '\n';
  }
  return text;
}

const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    auto path =
        std::filesystem::temp_directory_path() / ("tesseral_fuzz_run_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

void CheckMessages(const std::string& errors) {
  static const std::regex kLine(
      R"(fuzz\.script:[0-9]+: [^\n]*|fuzz\.script: and [0-9]+ more warnings?)");
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    Require(std::regex_match(line, kLine), "a message names the file and a line", line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  hosts::Script parsed;
  const bool parses = hosts::ParseScript(bytes, kName, parsed).empty();

  hosts::HeadlessOptions options;
  options.scriptPath = std::string(kName);
  options.outDir = ScratchFolder();
  bool ran = false;
  const hosts::Program program = [&ran](tesseral::platform::Host& host) {
    ran = true;
    tesseral::demo::RunProgram(host);
  };
  std::ostringstream out;
  std::ostringstream err;
  const std::string text = parses ? Bounded(parsed, bytes) : std::string(bytes);
  const int status = hosts::RunScript(program, text, options, out, err);

  if (!parses) {
    Require(status == 2 && !ran && out.str().empty(), "a refused script runs nothing");
    return 0;
  }
  Require(status == 0 || status == 1, "a parsed script runs", err.str());
  CheckMessages(err.str());
  static const std::regex kReport(
      "Test of TESSERAL\\.QLB completed\n"
      "   vpos [ -][0-9]+ +hpos [ -][0-9]+ lButton [ -][0-9]+ rButton [ -][0-9]+ "
      "buttons [ -][0-9]+ \n");
  const bool reachedTheEnd = status == 0 || err.str().find(": not run: ") != std::string::npos;
  if (reachedTheEnd) {
    Require(std::regex_match(out.str(), kReport), "the report is printed", out.str());
  }
  return 0;
}

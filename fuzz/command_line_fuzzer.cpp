// The demo's command line, in-process, on arguments and a standard input made of arbitrary
// bytes: the arguments are the input's lines up to the first empty one, standard input the
// rest. It runs in a scratch folder that holds a script (s.script), a folder (dir), a link
// to it (link), a plain file (f.txt) and a folder whose entries are links out of it (out);
// arguments that could name a place outside it (an absolute path other than a few devices,
// "..") are not run. Whatever the arguments: the status is 0, 1 or 2; a refused run prints
// no report and leaves no file; no run leaves a temporary file (one the input does not name)
// or changes the fixtures; every message is printable text (names escaped); the window is
// asked for only without --script, with a scale in range.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "demo/program.h"
#include "demo_options.h"
#include "tesseral/hosts/command_line/command_line.h"
#include "tesseral/hosts/headless/script.h"

namespace {

namespace fs = std::filesystem;
namespace hosts = tesseral::hosts;

constexpr int kFrameBudget = 2000;  // frames a script run here may let pass
constexpr std::string_view kScript = "wait 2\nshot a\n";
constexpr std::string_view kFile = "not a script \x01\n";

void Require(bool holds, const char* what, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const fs::path& Scratch() {
  static const fs::path folder =
      fs::temp_directory_path() / ("tesseral_fuzz_command_line_" + std::to_string(getpid()));
  return folder;
}

// The scratch folder as every input finds it: the fixtures and nothing else.
void MakeFixtures() {
  const fs::path& path = Scratch();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(path, ec)) fs::remove_all(e.path(), ec);
  fs::create_directories(path / "dir");
  fs::create_directories(path / "out");
  std::ofstream(path / "s.script", std::ios::binary) << kScript;
  std::ofstream(path / "f.txt", std::ios::binary) << kFile;
  fs::create_directory_symlink("dir", path / "link");
  fs::create_directory_symlink("../dir", path / "out" / "sub");
  fs::create_symlink("../f.txt", path / "out" / "a.png");
}

// Every entry under the scratch folder, relative to it, links not followed.
std::set<std::string> Entries() {
  std::set<std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(Scratch())) {
    entries.insert(fs::relative(e.path(), Scratch()).string());
  }
  return entries;
}

// A word that could name a place outside the scratch folder.
bool Outside(std::string_view word) {
  static const std::set<std::string, std::less<>> kDevices = {"/dev/null", "/dev/full", "/dev/zero",
                                                              "/proc/nope/x"};
  if (kDevices.count(word) > 0) return false;
  for (std::size_t at = 0; at < word.size(); ++at) {
    if (word[at] == '/' && (at == 0 || word[at - 1] == '=')) return true;
    if (word.substr(at, 2) == "..") return true;
    if (word[at] == '~') return true;
  }
  return false;
}

// Whether a script would run longer than the budget here.
bool TooLong(std::string_view text) {
  hosts::Script script;
  if (!hosts::ParseScript(text, "s", script).empty()) return false;
  long frames = 0;
  for (const hosts::ScriptStep& s : script.steps) {
    if (const auto* wait = std::get_if<hosts::step::Wait>(&s.step)) frames += wait->frames;
    if (std::holds_alternative<hosts::step::Click>(s.step)) frames += 4;
    if (std::holds_alternative<hosts::step::Goto>(s.step)) frames += 16;
  }
  return frames > kFrameBudget;
}

bool Printable(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\n') || byte >= 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fs::create_directories(Scratch());
  MakeFixtures();
  fs::current_path(Scratch());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find("\n\n");
  const std::string_view argumentText = bytes.substr(0, split);
  const std::string input(split == std::string_view::npos ? std::string_view{}
                                                          : bytes.substr(split + 2));
  std::vector<std::string> words = {"tesseral-demo"};
  for (std::size_t start = 0; start <= argumentText.size() && !argumentText.empty();) {
    const std::size_t end = std::min(argumentText.find('\n', start), argumentText.size());
    words.emplace_back(argumentText.substr(start, end - start));
    start = end + 1;
  }
  for (const std::string& word : words) {
    if (Outside(word) || word.find('\0') != std::string::npos) return 0;
  }
  if (TooLong(input)) return 0;

  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  std::istringstream in(input);
  std::ostringstream out, err;
  bool windowAsked = false;
  int scale = 0;
  const auto window = [&](const tesseral::hosts::WindowOptions& options) {
    windowAsked = true;
    scale = options.scale;
    return 0;
  };
  const tesseral::hosts::CommandLineIo io{in, out, err, {}, {}, {}, window, false};
  const std::set<std::string> before = Entries();
  const int status =
      tesseral::hosts::RunCommandLine(tesseral::demo::RunProgram, static_cast<int>(argv.size()),
                                      argv.data(), tesseral::apps::DemoOptions(), io);

  Require(status == 0 || status == 1 || status == 2, "the status is 0, 1 or 2");
  Require(Printable(err.str()), "messages are printable", err.str());
  if (windowAsked) {
    Require(scale >= 0 && scale <= 16, "the window's scale is in range");
    Require(status == 0, "the window's status is its own");
  }
  const std::set<std::string> after = Entries();
  if (status == 2) {
    Require(out.str().empty(), "a refused run prints no report", out.str());
    Require(after == before, "a refused run writes nothing");
  }
  // A file being written is ".<name>.tmp-<pid>-<n>" beside its place; one the input itself
  // names (an output called so, or a shot whose name is the file's without ".png") is the
  // user's file, not a leftover.
  const std::string temporary = ".tmp-" + std::to_string(getpid()) + "-";
  for (const std::string& entry : after) {
    const std::string name = fs::path(entry).filename().string();
    if (name.find(temporary) == std::string::npos) continue;
    const std::string_view shot =
        name.ends_with(".png") ? std::string_view(name).substr(0, name.size() - 4) : name;
    Require(
        bytes.find(name) != std::string_view::npos || bytes.find(shot) != std::string_view::npos,
        "no temporary file is left", entry);
  }
  bool scriptRead = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    scriptRead = scriptRead || words[i] == "--script=s.script" ||
                 (words[i] == "s.script" && words[i - 1] == "--script");
  }
  if (scriptRead) Require(Contents("s.script") == kScript, "the script read is unchanged");
  Require(fs::is_symlink("link") && fs::is_symlink("out/sub") && fs::is_symlink("out/a.png"),
          "the links stay");
  MakeFixtures();
  return 0;
}

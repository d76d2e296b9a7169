// The layer stack as the include lines of src/ and apps/ have it: every file includes only
// its own folder and the folders beneath it, the toolkit includes only standard headers, the
// demo and the hosts sit side by side above the toolkit, each host folder includes only the
// host folders beneath it, and only an application under apps/ knows both.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The toolkit's layers from the bottom up, as ARCHITECTURE.md's table lists them; the front
// door sits on top of them all.
constexpr std::array<std::string_view, 9> kToolkitLayers = {
    "tesseral/platform", "tesseral/state",   "tesseral/core",
    "tesseral/gfx",      "tesseral/text",    "tesseral/mouse",
    "tesseral/buttons",  "tesseral/widgets", "tesseral/tesseral.h"};

// The host folders, as ARCHITECTURE.md's table of hosts lists them, with the host folders
// each may include; all of them may include the toolkit. Those marked plain use the standard
// library only.
struct HostFolder {
  std::string_view name;
  std::vector<std::string_view> uses;
  bool plain;
};
const std::vector<HostFolder>& HostFolders() {
  static const std::vector<HostFolder> folders = {
      {"hosts/common", {}, true},
      {"hosts/saving", {}, false},
      {"hosts/memory", {"hosts/common"}, true},
      {"hosts/files", {"hosts/common", "hosts/saving"}, false},
      {"hosts/headless", {"hosts/common", "hosts/files"}, true},
      {"hosts/window", {"hosts/common"}, true},
      {"hosts/sdl", {"hosts/common", "hosts/files", "hosts/window"}, false},
      {"hosts/template", {"hosts/common", "hosts/window"}, true},
      {"hosts/browser", {"hosts/common", "hosts/window"}, false},
      {"hosts/command_line",
       {"hosts/common", "hosts/files", "hosts/headless", "hosts/window"},
       false},
      {"hosts/app",
       {"hosts/common", "hosts/saving", "hosts/command_line", "hosts/sdl", "hosts/browser"},
       false},
  };
  return folders;
}

const HostFolder* HostFolderNamed(std::string_view name) {
  for (const HostFolder& f : HostFolders()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// The folder a file (relative to src/, or apps/...) or an included header belongs to:
// "tesseral/<layer>", "tesseral/tesseral.h", "demo", "hosts/<folder>" (files and headers
// "tesseral/hosts/<folder>/...") or "apps"; nothing for a path outside them (a test's own
// header).
std::optional<std::string> UnitOf(std::string_view path) {
  if (path == "tesseral/tesseral.h") return std::string(path);
  // The application's front door is the app host folder's, though it lies beside tesseral.h.
  if (path == "tesseral/app.h") return std::string("hosts/app");
  if (path.starts_with("tesseral/hosts/")) path.remove_prefix(9);
  const auto firstTwo = [&]() -> std::optional<std::string> {
    const std::size_t first = path.find('/');
    const std::size_t slash = path.find('/', first + 1);
    if (slash == std::string_view::npos) return std::nullopt;
    return std::string(path.substr(0, slash));
  };
  if (path.starts_with("tesseral/") || path.starts_with("hosts/")) return firstTwo();
  for (std::string_view top : {"demo/", "apps/"}) {
    if (path.starts_with(top)) return std::string(top.substr(0, top.size() - 1));
  }
  return std::nullopt;
}

int ToolkitRank(std::string_view unit) {
  const auto* at = std::find(kToolkitLayers.begin(), kToolkitLayers.end(), unit);
  return at == kToolkitLayers.end() ? -1 : static_cast<int>(at - kToolkitLayers.begin());
}

// Why the file may not include the header, or "" when it may.
std::string Breach(std::string_view file, std::string_view header) {
  const std::optional<std::string> from = UnitOf(file);
  const std::optional<std::string> to = UnitOf(header);
  if (!from || !to || *from == *to) return "";
  const int fromRank = ToolkitRank(*from);
  const int toRank = ToolkitRank(*to);
  if (from->starts_with("tesseral/") && fromRank < 0) {
    return *from + " is not in the layer table";
  }
  if (fromRank >= 0) {
    if (toRank < 0) return "the toolkit includes " + *to;
    if (toRank > fromRank) return *from + " includes " + *to + ", a layer above it";
    return "";
  }
  if (*from == "apps" || toRank >= 0) return "";
  if (from->starts_with("hosts/")) {
    const HostFolder* host = HostFolderNamed(*from);
    if (host == nullptr) return *from + " is not in the table of hosts";
    if (std::find(host->uses.begin(), host->uses.end(), *to) != host->uses.end()) return "";
    if (to->starts_with("hosts/")) return *from + " includes " + *to + ", not beneath it";
  }
  return *from + " includes " + *to + ", which sits beside it";
}

// The standard library's headers have neither an extension nor a folder: <vector>, <cstdint>.
// The compiler's own vector intrinsics (<immintrin.h>) come with it as well.
bool IsStandardHeader(std::string_view header) {
  if (header.ends_with("intrin.h") && header.find('/') == std::string_view::npos) return true;
  return header.find('.') == std::string_view::npos && header.find('/') == std::string_view::npos;
}

struct IncludeLine {
  std::string file;  // relative to src/
  int line;
  std::string header;
  bool quoted;
};

// The include lines of every source under `root`, each file named `prefix` + its path there.
std::vector<IncludeLine> IncludesOfTree(const fs::path& root, std::string_view prefix) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<IncludeLine> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file =
        std::string(prefix) + fs::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path());
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch m;
      if (std::regex_search(text, m, kInclude)) {
        found.push_back({file, line, m[2].str(), m[1].str() == "\""});
      }
    }
  }
  return found;
}

// src/ (files named as under it) and apps/.
std::vector<IncludeLine> IncludesOfSources() {
  const fs::path top(TESSERAL_SOURCE_DIR);
  std::vector<IncludeLine> found = IncludesOfTree(top / "src", "");
  for (IncludeLine& inc : IncludesOfTree(top / "apps", "apps/")) found.push_back(std::move(inc));
  return found;
}

std::string Place(const IncludeLine& inc) {
  return (inc.file.starts_with("apps/") ? "" : "src/") + inc.file + ":" + std::to_string(inc.line);
}

TEST(IncludeRules, TheCheckTellsALayerThatReachesUpFromOneThatReachesDown) {
  struct Case {
    std::string_view file, header;
    bool allowed;
  };
  const Case cases[] = {
      {"tesseral/gfx/lines.cpp", "tesseral/core/toolkit.h", true},
      {"tesseral/core/toolkit.h", "tesseral/state/widget_state.h", true},
      {"tesseral/core/toolkit.h", "tesseral/widgets/widget_state.h", false},
      {"tesseral/gfx/pixels.cpp", "tesseral/mouse/cursor.h", false},
      {"tesseral/widgets/menus.cpp", "tesseral/widgets/btns.h", true},
      {"tesseral/widgets/menus.cpp", "tesseral/tesseral.h", false},
      {"tesseral/tesseral.h", "tesseral/widgets/menus.h", true},
      {"tesseral/gfx/lines.cpp", "demo/program.h", false},
      {"tesseral/gfx/lines.cpp", "tesseral/hosts/common/vga_palette.h", false},
      {"tesseral/newlayer/thing.cpp", "tesseral/core/toolkit.h", false},
      {"demo/dialogs.cpp", "tesseral/widgets/menus.h", true},
      {"demo/dialogs.cpp", "tesseral/hosts/memory/memory_host.h", false},
      {"tesseral/hosts/sdl/sdl_host.cpp", "tesseral/platform/pc_machine.h", true},
      {"tesseral/hosts/sdl/sdl_host.cpp", "tesseral/hosts/window/window_input.h", true},
      {"tesseral/hosts/sdl/sdl_host.cpp", "tesseral/hosts/files/png_image.h", true},
      {"tesseral/hosts/window/window_input.cpp", "tesseral/hosts/common/hot_spot_probe.h", true},
      {"tesseral/hosts/window/window_recording.cpp", "tesseral/hosts/files/gif_recorder.h", false},
      {"tesseral/hosts/window/window_frame.cpp", "tesseral/hosts/sdl/sdl_host.h", false},
      {"tesseral/hosts/common/bios_keys.cpp", "tesseral/hosts/window/window_keys.h", false},
      {"tesseral/hosts/headless/script.cpp", "demo/program.h", false},
      {"tesseral/hosts/sdl/window_run.cpp", "demo/program.h", false},
      {"tesseral/hosts/newhost/thing.cpp", "tesseral/hosts/common/program.h", false},
      {"apps/demo/main.cpp", "tesseral/hosts/sdl/window_run.h", true},
      {"apps/demo/main.cpp", "demo/program.h", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Breach(c.file, c.header).empty(), c.allowed) << c.file << " -> " << c.header;
  }
}

TEST(IncludeRules, EveryIncludeOfTheTreeKeepsTheLayerStack) {
  const std::vector<IncludeLine> includes = IncludesOfSources();
  ASSERT_FALSE(includes.empty()) << "no sources found under " << TESSERAL_SOURCE_DIR;
  for (const IncludeLine& inc : includes) {
    if (!inc.quoted) continue;
    const std::string why = Breach(inc.file, inc.header);
    EXPECT_TRUE(why.empty()) << Place(inc) << ": " << why;
  }
}

// An include names the header's place under src/ (or beside the file that includes it), so
// that a reader or a tool can follow it without knowing the build: nothing is put together
// at configure time.
TEST(IncludeRules, EveryQuotedIncludeIsTheHeadersPlaceOnDisk) {
  const fs::path top(TESSERAL_SOURCE_DIR);
  for (const IncludeLine& inc : IncludesOfSources()) {
    if (!inc.quoted) continue;
    const fs::path file = inc.file.starts_with("apps/") ? top / inc.file : top / "src" / inc.file;
    const bool found = fs::is_regular_file(top / "src" / inc.header) ||
                       fs::is_regular_file(file.parent_path() / inc.header);
    EXPECT_TRUE(found) << Place(inc) << ": \"" << inc.header << "\" is not a file under src/";
  }
}

// The toolkit, the demo and the hosts marked plain include no library but the standard one.
TEST(IncludeRules, ThePlainFoldersUseTheStandardLibraryOnly) {
  for (const IncludeLine& inc : IncludesOfSources()) {
    const std::optional<std::string> unit = UnitOf(inc.file);
    if (!unit || inc.quoted) continue;
    const HostFolder* host = HostFolderNamed(*unit);
    const bool plain = unit->starts_with("tesseral/") || *unit == "demo" || (host && host->plain);
    if (!plain) continue;
    EXPECT_TRUE(IsStandardHeader(inc.header)) << Place(inc) << ": includes <" << inc.header << ">";
  }
}

// The whole text of every source under `root`, named as IncludesOfTree names them.
std::vector<std::pair<std::string, std::string>> SourcesOfTree(const fs::path& root,
                                                               std::string_view prefix) {
  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    found.emplace_back(std::string(prefix) + fs::relative(entry.path(), root).generic_string(),
                       std::move(text));
  }
  return found;
}

// Each record of the toolkit is written only by the layer that owns it, through its
// accessor; every other file reads it through Current() and changes it through the owner's
// operations. The context defines the accessors.
TEST(IncludeRules, OnlyTheOwningLayerWritesItsRecord) {
  struct Owner {
    std::string_view accessor;
    std::string_view layer;
  };
  const Owner owners[] = {{"DrawingRecord()", "tesseral/gfx"},
                          {"CursorRecord()", "tesseral/mouse"},
                          {"PollRecord()", "tesseral/mouse"},
                          {"ButtonRecord()", "tesseral/buttons"},
                          {"WidgetRecord()", "tesseral/widgets"}};
  const fs::path top(TESSERAL_SOURCE_DIR);
  auto sources = SourcesOfTree(top / "src", "");
  for (auto& source : SourcesOfTree(top / "apps", "apps/")) sources.push_back(std::move(source));
  for (auto& source : SourcesOfTree(top / "examples", "examples/")) {
    sources.push_back(std::move(source));
  }
  for (const auto& [file, text] : sources) {
    const std::optional<std::string> unit = UnitOf(file);
    for (const Owner& owner : owners) {
      if (text.find(owner.accessor) == std::string::npos) continue;
      const bool allowed = unit && (*unit == owner.layer || *unit == "tesseral/core");
      EXPECT_TRUE(allowed) << file << ": writes the record of " << owner.layer << " through "
                           << owner.accessor;
    }
    EXPECT_EQ(text.find("const_cast"), std::string::npos) << file << ": casts const away";
  }
}

// Tests give input as hosts do, through the machine's input queue, so that they cannot pass
// where a host would fail. Only the tests of the machine's models and of the mouse layer's
// driver calls work the driver's registers and buffers directly, which is what they test.
TEST(IncludeRules, TestsFeedInputOnlyThroughTheQueue) {
  static const std::regex kSideDoor(
      R"(\b(Mouse|Driver)\(\)\.(SetButton|Move|Arrive)\(|Keyboard\(\)\.Push\(|SetShiftState\()");
  const std::string_view driverLevel[] = {
      "tests/platform/",                          // the machine's models themselves
      "tests/mouse/mouse_driver_calls_test.cpp",  // the driver's functions, register by register
      "tests/mouse/cursor_test.cpp",  // a poll's reads and parks, motion between two reads
  };
  const fs::path top(TESSERAL_SOURCE_DIR);
  std::vector<std::pair<std::string, std::string>> sources;
  for (std::string_view folder : {"tests", "bench", "fuzz"}) {
    for (auto& source : SourcesOfTree(top / folder, std::string(folder) + "/")) {
      sources.push_back(std::move(source));
    }
  }
  ASSERT_FALSE(sources.empty());
  for (const auto& [file, text] : sources) {
    // Named again for the lambda: Clang 14 cannot capture a structured binding.
    const std::string& name = file;
    const bool excepted = std::any_of(std::begin(driverLevel), std::end(driverLevel),
                                      [&](std::string_view at) { return name.starts_with(at); });
    if (excepted || file == "tests/layers/include_rules_test.cpp") continue;
    std::smatch m;
    EXPECT_FALSE(std::regex_search(text, m, kSideDoor))
        << file << ": feeds the machine by " << m.str() << " rather than through Input()";
  }
}

}  // namespace

// The layer stack as the include lines of src/ have it: every file includes only its own
// folder and the folders beneath it, the toolkit includes only standard headers, and the
// demo and the hosts sit side by side above the toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The toolkit's layers from the bottom up, as ARCHITECTURE.md's table lists them; the front
// door sits on top of them all.
constexpr std::array<std::string_view, 9> kToolkitLayers = {
    "tesseral/platform", "tesseral/state",   "tesseral/core",
    "tesseral/gfx",      "tesseral/text",    "tesseral/mouse",
    "tesseral/buttons",  "tesseral/widgets", "tesseral/tesseral.h"};

// Known breaks of the rule, each to go when the executable moves to a folder of its own,
// the one place that may know both the demo and the hosts.
struct Exception {
  std::string_view file;
  std::string_view includes;  // the folder it may include against the rule
};
constexpr std::array<Exception, 3> kExceptions = {{
    {"demo/main.cpp", "hosts"},        // the executable's entry picks a host
    {"demo/web_main.cpp", "hosts"},    // so does the web page's
    {"hosts/window_run.cpp", "demo"},  // the window runs the demo program
}};

// The folder a path under src/ belongs to: "tesseral/<layer>", "tesseral/tesseral.h",
// "demo", "hosts" or "apps"; nothing for a path outside them (a test's own header).
std::optional<std::string> UnitOf(std::string_view path) {
  if (path == "tesseral/tesseral.h") return std::string(path);
  if (path.starts_with("tesseral/")) {
    const std::size_t slash = path.find('/', 9);
    if (slash == std::string_view::npos) return std::nullopt;
    return std::string(path.substr(0, slash));
  }
  for (std::string_view top : {"demo/", "hosts/", "apps/"}) {
    if (path.starts_with(top)) return std::string(top.substr(0, top.size() - 1));
  }
  return std::nullopt;
}

int ToolkitRank(std::string_view unit) {
  const auto* at = std::find(kToolkitLayers.begin(), kToolkitLayers.end(), unit);
  return at == kToolkitLayers.end() ? -1 : static_cast<int>(at - kToolkitLayers.begin());
}

bool IsException(std::string_view file, std::string_view to) {
  return std::any_of(kExceptions.begin(), kExceptions.end(),
                     [&](const Exception& e) { return e.file == file && e.includes == to; });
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
  if (IsException(file, *to)) return "";
  return *from + " includes " + *to + ", which sits beside it";
}

// The standard library's headers have neither an extension nor a folder: <vector>, <cstdint>.
bool IsStandardHeader(std::string_view header) {
  return header.find('.') == std::string_view::npos && header.find('/') == std::string_view::npos;
}

struct IncludeLine {
  std::string file;  // relative to src/
  int line;
  std::string header;
  bool quoted;
};

std::vector<IncludeLine> IncludesOfTree(const fs::path& src) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<IncludeLine> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), src).generic_string();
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
      {"tesseral/newlayer/thing.cpp", "tesseral/core/toolkit.h", false},
      {"demo/dialogs.cpp", "tesseral/widgets/menus.h", true},
      {"demo/dialogs.cpp", "hosts/memory_host.h", false},
      {"demo/main.cpp", "hosts/window_run.h", true},
      {"hosts/sdl_host.cpp", "tesseral/platform/pc_machine.h", true},
      {"hosts/script.cpp", "demo/program.h", false},
      {"apps/demo/main.cpp", "hosts/window_run.h", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Breach(c.file, c.header).empty(), c.allowed) << c.file << " -> " << c.header;
  }
}

TEST(IncludeRules, EveryIncludeOfTheTreeKeepsTheLayerStack) {
  const fs::path src = fs::path(TESSERAL_SOURCE_DIR) / "src";
  const std::vector<IncludeLine> includes = IncludesOfTree(src);
  ASSERT_FALSE(includes.empty()) << "no sources found under " << src;
  for (const IncludeLine& inc : includes) {
    if (!inc.quoted) continue;
    const std::string why = Breach(inc.file, inc.header);
    EXPECT_TRUE(why.empty()) << "src/" << inc.file << ":" << inc.line << ": " << why;
  }
}

TEST(IncludeRules, TheToolkitAndTheDemoUseTheStandardLibraryOnly) {
  const fs::path src = fs::path(TESSERAL_SOURCE_DIR) / "src";
  for (const IncludeLine& inc : IncludesOfTree(src)) {
    const bool bound = inc.file.starts_with("tesseral/") || inc.file.starts_with("demo/");
    // The executable's entry reads its command line; it leaves with the hosts' folders.
    if (!bound || inc.quoted || inc.file == "demo/main.cpp") continue;
    EXPECT_TRUE(IsStandardHeader(inc.header))
        << "src/" << inc.file << ":" << inc.line << ": includes <" << inc.header << ">";
  }
}

}  // namespace

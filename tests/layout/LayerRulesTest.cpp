// The folders' layer rules, read from the source tree. The order lives in docs/engine.md ("Layers");
// the README repeats it and the build links the game folders in it.
//   - A folder includes only its own headers and those of folders below it.
//   - Game folders include no third-party header the engine or the front-ends wrap (SDL, OpenGL,
//     ImGui, Bullet, Recast/Detour, SQLite); only src/platform and src/app do.
//   - Every folder of src/ has a place in the order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace hc {
namespace {

namespace fs = std::filesystem;

fs::path SourceDir() {
  const char* dir = std::getenv("HC_SOURCE_DIR");
  return dir ? fs::path(dir) : fs::current_path();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line of the form "platform < core < ... < app" in a text, as its folders.
std::vector<std::string> LayerLine(const std::string& text) {
  static const std::regex line(R"(^\s*(platform(\s+<\s+[a-z]+)+)\s*$)");
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (!std::regex_match(l, m, line)) continue;
    std::vector<std::string> folders;
    static const std::regex word("[a-z]+");
    const std::string s = m[1];
    for (auto it = std::sregex_iterator(s.begin(), s.end(), word); it != std::sregex_iterator(); ++it)
      folders.push_back(it->str());
    return folders;
  }
  return {};
}

// Headers of the libraries that only src/platform and src/app may include.
bool IsWrappedLibraryHeader(const std::string& header) {
  static const char* const kPrefixes[] = {"SDL",    "GL/",          "GLES",        "imgui",
                                          "bt",     "Bullet",       "LinearMath/", "Recast",
                                          "Detour", "DetourCrowd/", "sqlite3",     "recastnavigation/"};
  for (const char* p : kPrefixes)
    if (header.rfind(p, 0) == 0) return true;
  return false;
}

struct Include {
  std::string header;  // as written between the quotes or brackets
  bool angled = false;
  int line = 0;
};

std::vector<Include> IncludesOf(const std::string& text) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  std::istringstream in(text);
  int n = 0;
  for (std::string l; std::getline(in, l);) {
    ++n;
    std::smatch m;
    if (std::regex_search(l, m, include)) out.push_back({m[2], m[1] == "<", n});
  }
  return out;
}

// What is wrong with one include of a file in `folder`, or "" when it keeps the rules.
std::string Check(const std::vector<std::string>& order, const std::string& folder, const Include& inc) {
  const auto rank = [&](const std::string& f) {
    const auto it = std::find(order.begin(), order.end(), f);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
  };
  const bool wrapper = folder == "platform" || folder == "app";
  if (!wrapper && IsWrappedLibraryHeader(inc.header))
    return "includes <" + inc.header + ">, which only platform and app wrap";
  if (inc.angled) return "";
  const size_t slash = inc.header.find('/');
  if (slash == std::string::npos) return "";
  const std::string target = inc.header.substr(0, slash);
  const int to = rank(target);
  if (to < 0 || target == folder) return "";
  if (to > rank(folder)) return "includes \"" + inc.header + "\" from " + target + ", which lies above " + folder;
  return "";
}

TEST(LayerRules, OrderIsDocumentedOnceAndBuiltInIt) {
  const fs::path root = SourceDir();
  const std::vector<std::string> order = LayerLine(ReadFile(root / "docs/engine.md"));
  ASSERT_GE(order.size(), 3u) << "docs/engine.md has no line \"platform < ... < app\"";
  EXPECT_EQ(order.front(), "platform");
  EXPECT_EQ(order.back(), "app");
  EXPECT_EQ(LayerLine(ReadFile(root / "README.md")), order) << "README.md's layer line differs from docs/engine.md";

  // The build's list of game folders is the order without the engine and the app.
  const std::string cmake = ReadFile(root / "CMakeLists.txt");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(cmake, m, std::regex(R"(set\(HC_GAME_MODULES([^)]*)\))")));
  std::vector<std::string> modules;
  std::istringstream words(m[1].str());
  for (std::string w; words >> w;) modules.push_back(w);
  EXPECT_EQ(modules, std::vector<std::string>(order.begin() + 1, order.end() - 1))
      << "HC_GAME_MODULES in CMakeLists.txt is not in the layer order";

  for (const auto& entry : fs::directory_iterator(root / "src")) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end())
        << "src/" << name << " has no place in docs/engine.md's layer order";
  }
}

TEST(LayerRules, EveryIncludeKeepsTheLayers) {
  const fs::path root = SourceDir();
  const std::vector<std::string> order = LayerLine(ReadFile(root / "docs/engine.md"));
  ASSERT_FALSE(order.empty());
  std::vector<std::string> faults;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path rel = fs::relative(entry.path(), root / "src");
    const std::string folder = rel.begin()->string();
    ++files;
    for (const Include& inc : IncludesOf(ReadFile(entry.path()))) {
      const std::string fault = Check(order, folder, inc);
      if (!fault.empty())
        faults.push_back("src/" + rel.generic_string() + ":" + std::to_string(inc.line) + " " + fault);
    }
  }
  EXPECT_GT(files, 100u);
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " includes break the layer rules:" << all;
}

TEST(LayerRules, CheckerFlagsEachKindOfBreak) {
  const std::vector<std::string> order{"platform", "core", "level", "army", "ui", "app"};
  struct Case {
    const char* folder;
    const char* header;
    bool angled;
    bool fault;
  };
  const Case cases[] = {
      {"level", "core/GameManager.h", false, false},        // down: fine
      {"core", "level/PathFollower.h", false, true},        // up
      {"army", "army/Gun.h", false, false},                 // own folder
      {"platform", "core/StringConstants.h", false, true},  // the engine reaches into the game
      {"ui", "app/window/GlRenderer.h", false, true},       // the game reaches into the front-end
      {"army", "btBulletDynamicsCommon.h", true, true},     // a wrapped library in a game folder
      {"core", "sqlite3.h", true, true},
      {"ui", "SDL2/SDL.h", true, true},
      {"ui", "imgui.h", false, true},
      {"level", "DetourNavMesh.h", true, true},
      {"platform", "btBulletDynamicsCommon.h", true, false},  // the engine wraps it
      {"app", "SDL2/SDL.h", true, false},                     // the front-end wraps it
      {"app", "ui/MainInterface.h", false, false},
      {"army", "glm/glm.hpp", true, false},  // shared maths, not wrapped
      {"army", "nlohmann/json.hpp", true, false},
      {"army", "vector", true, false},
  };
  for (const Case& c : cases) {
    const std::string fault = Check(order, c.folder, Include{c.header, c.angled, 1});
    EXPECT_EQ(!fault.empty(), c.fault) << c.folder << " including " << c.header << ": " << fault;
  }
  EXPECT_EQ(LayerLine("text\n  platform < core < app\nmore"), (std::vector<std::string>{"platform", "core", "app"}));
  EXPECT_TRUE(LayerLine("platform, core and app").empty());
}

}  // namespace
}  // namespace hc

/*
 * Checks how the data folder's path is chosen, how the folder is created, and what the engine
 * keeps in it. Path tests swap environment variables, creation tests use real temporary folders,
 * and the engine test reads the files back once the engine is destroyed. The environment and the
 * log observer are shared by the whole process, so tests that change them put them back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Analytics.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/RemoteSettings.h"
#include "support/TempDir.h"

namespace hc {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

// Sets (or unsets) an environment variable for the scope of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer getenv returned. An empty string sets the variable to empty, which differs from
    // nullopt, which removes it.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // A variable that didn't exist before is removed again, not left empty.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DataFolder, ResolvesOverrideThenXdgThenHome) {
  struct Case {
    const char* name;
    std::string override;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
  };
  // An override is used as it stands, while the other bases get a subfolder: /xdg becomes
  // /xdg/headcount. With nothing to go on, the result is an empty path.
  const Case cases[] = {
      {"override wins", "/tmp/mine", "/xdg", "/home/p", "/tmp/mine"},
      {"xdg", "", "/xdg", "/home/p", "/xdg/headcount"},
      {"empty xdg", "", "", "/home/p", "/home/p/.local/share/headcount"},
      {"relative xdg is ignored", "", "relative/dir", "/home/p", "/home/p/.local/share/headcount"},
      {"no xdg", "", std::nullopt, "/home/p", "/home/p/.local/share/headcount"},
      {"nothing", "", std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    // Both guards last one iteration, so no case sees the variables of the one before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DataFolder::Resolve(c.override), c.expected) << c.name;
  }
}

TEST(DataFolder, CreatesTheFolderAndNamesItsFiles) {
  TempDir dir;
  DataFolder folder(dir.File("a/b/headcount"));
  ASSERT_TRUE(folder.Create());
  EXPECT_TRUE(fs::is_directory(folder.path()));
  EXPECT_TRUE(folder.Create());  // already there
  EXPECT_EQ(folder.PrefsPath(), dir.File("a/b/headcount/prefs.sqlite"));
  EXPECT_EQ(folder.AnalyticsPath(), dir.File("a/b/headcount/analytics.jsonl"));
  EXPECT_EQ(folder.LogPath(), dir.File("a/b/headcount/headcount.log"));

  // A plain file can be neither the folder nor the parent of one, so both calls below must fail,
  // with one log line each.
  std::ofstream(dir.File("file")) << "x";
  std::vector<std::string> lines;
  Log::SetObserver([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  EXPECT_FALSE(DataFolder(dir.File("file")).Create());
  EXPECT_FALSE(DataFolder(dir.File("file/below")).Create());
  // The observer refers to the local vector, so it must be removed before that goes out of scope.
  Log::SetObserver(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(dir.File("file")), std::string::npos);
}

TEST(DataFolder, TheEngineKeepsItsServicesInTheDataFolder) {
  TempDir dir;
  const std::string data = dir.File("data");
  const std::string remoteFile = dir.File("remote.json");
  // Must be on disk before the engine is built, since the settings are checked right after
  // construction.
  std::ofstream(remoteFile) << R"({"shop_type": 1})";
  {
    EngineOptions options;
    options.dataDir = data;
    options.remoteSettingsFile = remoteFile;
    Engine engine(options);
    EXPECT_TRUE(engine.prefs().IsOpen());
    EXPECT_EQ(engine.prefs().path(), data + "/prefs.sqlite");
    EXPECT_EQ(engine.remoteSettings().GetInt("shop_type", 0), 1);
    engine.prefs().SetInt("GoldCounter", 77);
    engine.analytics().LogEvent("level_start", 2);
    Log::Info("engine log line");
  }  // the engine saves the store and writes the queued events on the way out
  Log::Info("after the engine");

  // A fresh store on the same file shows that the value came from disk and not from the engine's
  // memory.
  Preferences prefs;
  ASSERT_TRUE(prefs.Open(data + "/prefs.sqlite"));
  EXPECT_EQ(prefs.GetInt("GoldCounter"), 77);
  // Parsing the whole file as one document works because a single event was logged; a second line
  // would make parse throw.
  const auto event = nlohmann::json::parse(ReadAll(data + "/analytics.jsonl"));
  EXPECT_EQ(event["event"], "level_start");
  EXPECT_EQ(event["level"], 2);
  const std::string log = ReadAll(data + "/headcount.log");
  EXPECT_NE(log.find("engine log line"), std::string::npos);
  EXPECT_EQ(log.find("after the engine"), std::string::npos);  // the engine closed its log
}

TEST(DataFolder, AnEngineWithoutADataFolderWritesNothing) {
  // Default options name no folder, so the store stays closed, events go to the null sink, and no
  // remote settings are loaded.
  Engine engine;
  EXPECT_FALSE(engine.prefs().IsOpen());
  EXPECT_NE(dynamic_cast<NullAnalyticsSink*>(&engine.analytics().sink()), nullptr);
  EXPECT_EQ(engine.remoteSettings().size(), 0u);
}

}  // namespace
}  // namespace hc

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/SessionTestSupport.h"
#include "editor/EditorTestSupport.h"
#include "level/LevelBuilder.h"
#include "level/LevelDataCapturer.h"
#include "level/LevelItemTable.h"
#include "level/LevelJson.h"
#include "level/LevelLibrary.h"
#include "level/PathGenerator.h"

namespace hc {
namespace {

std::string Source() {
  const char* src = std::getenv("HC_SOURCE_DIR");
  return src ? src : ".";
}

// Same tree, numbers equal to within the float noise of placing an object and reading it back. A
// record the file leaves to the template (null: a ball cylinder's spin, a merge gate's panels) comes
// back written out with the template's values, which build the same item.
void ExpectSame(const nlohmann::json& a, const nlohmann::json& b, const std::string& where) {
  if (b.is_null() && a.is_object()) return;
  if (a.is_number() && b.is_number()) {
    EXPECT_NEAR(a.get<double>(), b.get<double>(), 2e-4) << where;
    return;
  }
  ASSERT_EQ(a.type(), b.type()) << where;
  if (a.is_object()) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (auto it = a.begin(); it != a.end(); ++it) {
      ASSERT_TRUE(b.contains(it.key())) << where << "." << it.key();
      // The glyph follows the panel's operation; a merge gate's unused panels leave it blank.
      if (it.key() == "operatorString" && (it.value() == "" || b[it.key()] == "")) continue;
      ExpectSame(it.value(), b[it.key()], where + "." + it.key());
    }
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (size_t i = 0; i < a.size(); ++i) ExpectSame(a[i], b[i], where + "[" + std::to_string(i) + "]");
  } else {
    EXPECT_EQ(a, b) << where;
  }
}

// Every shipped level, built item by item with the game's templates, captured from the scene,
// written and read back, gives the records it was built from: the capture is the writer that
// matches the loaders.
TEST(LevelCapture, EveryShippedLevelSurvivesBuildCaptureWriteRead) {
  test::RegisterGameTemplates();
  test::LogCapture log;
  LevelLibrary library(Source() + "/data/GameData/Levels/");
  ASSERT_EQ(library.Count(), 60);
  const std::vector<std::string> prefabs = LevelItemRecipes();
  // Builds the level in a fresh engine and captures it; false when the build skipped an item.
  auto buildAndCapture = [&](const NewLevelData& level, NewLevelData& captured) {
    Engine engine;
    GameObject* parent = engine.scene().CreateObject("LevelParent");
    LevelBuildReport report;
    LevelBuilder builder(prefabs, &parent->transform(), report);
    if (!builder.BuildRoad("Road", level)) return false;
    for (const LevelItemData& record : level.levelItemDatas) builder.BuildItem(record);
    return report.itemsSkipped == 0 && parent->AddComponent<LevelDataCapturer>()->WriteDataToLevel(captured);
  };
  for (int id = 1; id <= 60; ++id) {
    auto level = library.Get(id);
    ASSERT_TRUE(level) << id;
    NewLevelData captured;
    ASSERT_TRUE(buildAndCapture(*level, captured)) << "level " << id << " has an item with no template, or no road";
    const LevelReadResult back = ParseLevelJson(LevelToJson(captured), "captured level " + std::to_string(id));
    ASSERT_TRUE(back.level) << id;
    EXPECT_EQ(back.itemsRejected, 0) << id;
    ExpectSame(nlohmann::json::parse(LevelToJson(*back.level)), nlohmann::json::parse(LevelToJson(*level)),
               "Level " + std::to_string(id));
    // Built again from what was captured, the level captures the same again.
    NewLevelData recaptured;
    ASSERT_TRUE(buildAndCapture(*back.level, recaptured)) << id;
    ExpectSame(nlohmann::json::parse(LevelToJson(recaptured)), nlohmann::json::parse(LevelToJson(*back.level)),
               "Level " + std::to_string(id) + " captured twice");
  }
}

}  // namespace
}  // namespace hc

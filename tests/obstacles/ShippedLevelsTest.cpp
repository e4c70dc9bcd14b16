// The shipped levels' hazards and level systems build from their records without complaint, and the
// records put the systems' parts where the level tool meant them.

#include <gtest/gtest.h>

#include <set>

#include "core/GameContent.h"
#include "level/LevelJson.h"
#include "level/TransformSaver.h"
#include "obstacles/MetalBall.h"
#include "obstacles/MetalBallSystem.h"
#include "obstacles/ObstacleFixture.h"
#include "obstacles/PoolSystem.h"

namespace hc {
namespace {

namespace Ids = LevelItemIds;

// The null check comes first, since an id missing from the item table has no kind to read. The two
// bends are let in by id, whatever their group. A kind whose recipe has no registered template is
// left out, which is why the test below can demand an object for each id that passes.
bool IsOurs(int id) {
  const LevelItemKind* kind = FindLevelItemKind(id);
  return kind &&
         (kind->group == LevelItemGroup::Hazard || kind->group == LevelItemGroup::LevelSystem || id == Ids::kBend ||
          id == Ids::kBendMirrored) &&
         Templates::Has(kind->recipe);
}

TEST_F(ObstacleTest, ShippedLevelsBuildTheirHazardsAndSystemsFromTheirRecords) {
  std::set<int> seen;
  int systems = 0;
  for (int n = 1; n <= 60; ++n) {
    const std::string path = GameContent::Path("GameData/Levels/Level " + std::to_string(n) + ".json");
    const LevelReadResult read = ReadLevelFile(path);
    ASSERT_TRUE(read.level.has_value()) << path;
    EXPECT_EQ(read.itemsRejected, 0) << path;
    int hazardsHere = 0;
    for (const LevelItemData& record : read.level->levelItemDatas) {
      if (!IsOurs(record.levelItemID)) continue;
      GameObject* item = scene().Instantiate(FindLevelItemKind(record.levelItemID)->recipe);
      ASSERT_NE(item, nullptr);
      item->GetComponent<TransformSaver>()->LoadItem(record);
      seen.insert(record.levelItemID);
      // Items of the road group still count as seen and as systems, but a level with nothing else
      // must not pass as having a hazard.
      if (FindLevelItemKind(record.levelItemID)->group != LevelItemGroup::Road) ++hazardsHere;
      if (const MetalBallSystem* ball = item->GetComponent<MetalBallSystem>()) {
        // `along` runs from the trigger to the ball and is about 40.08 long (legs of 40 and 2.5).
        // The dot product must be negative because the ball's forward points back along it.
        const Vec3 along = ball->metalBall->transform().position() - ball->triggerTransform->transform().position();
        EXPECT_NEAR(glm::length(along), std::sqrt(40.f * 40.f + 2.5f * 2.5f), 0.05f) << path;
        EXPECT_LT(glm::dot(ball->metalBall->transform().forward(), along), 0.f) << path << ": rolls at the crowd";
        EXPECT_GT(ball->metalBall->ballSpeed, 0.f);
      }
      if (const PoolSystem* pit = item->GetComponent<PoolSystem>()) {
        EXPECT_GE(pit->maxDropCount, 1.f) << path;
      }
      ++systems;
    }
    if (n >= 2) {
      EXPECT_GT(hazardsHere, 0) << path << " has no hazard";
    }
    // Running the level before clearing it lets lines logged by the items' updates reach logLines,
    // which is checked once after all 60 levels.
    engine.Run(5);
    for (GameObject* root : scene().RootObjects()) scene().Destroy(root);
    engine.Step(kDt);
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(logLines.empty()) << logLines.front();
  for (int id : {Ids::kMetalBallSystem, Ids::kLavaPool, Ids::kFireWall, Ids::kSpikePool, Ids::kSpikeBridge,
                 Ids::kSpikeRoad, Ids::kBoiler, Ids::kSpikePoolWithButton, Ids::kHammer, Ids::kBend})
    EXPECT_TRUE(seen.count(id)) << "no shipped level uses item " << id;
  EXPECT_GT(systems, 100);
}

}  // namespace
}  // namespace hc

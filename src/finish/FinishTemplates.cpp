/*
 * Builds the finish area in code and registers it as a level item. BuildFinishArea adds the
 * trigger, the visible plate with its walkable ground, the line, the soldiers' places and the
 * enemies' target, and fills the FinishSystemController with the last two. Positions are local to
 * the root and derive from the constants in FinishArea, so changing one of those moves the parts
 * that depend on it.
 */
#include "finish/FinishTemplates.h"

#include <string>

#include "core/StringConstants.h"
#include "finish/FinishSystemController.h"
#include "finish/FinishSystemPositionSetter.h"
#include "level/LevelItemTable.h"
#include "level/TransformSaver.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/NavMeshSurface.h"
#include "platform/Navigation.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace hc {
namespace {

void AddPlane(GameObject& go, const char* material, const Color& color, const Vec3& scale, const Vec3& offset) {
  auto* r = go.AddComponent<MeshRenderer>(MeshNames::kPlane, Material::Get(material, color));
  r->meshScale = scale;
  r->meshOffset = offset;
}

}  // namespace

void BuildFinishArea(GameObject& root) {
  using namespace FinishArea;
  Scene& scene = root.scene();
  // This is the name FinishSystemPositionSetter searches for among siblings, so another area can
  // be lined up with this one.
  root.SetName(FinishSystemPositionSetter::kSiblingName);
  root.SetTag(StringConstants::Finish);
  root.AddComponent<TransformSaver>(LevelItemIds::kFinishArea);
  const float length = kPlateLength - kTriggerStart;
  // The length is 16 - (-4) = 20 and the center z is -4 + 10 = 6, so the trigger spans z -4 to 16.
  // It is 14 wide, 2 more than the plate on either side.
  root.AddComponent<BoxCollider>(Vec3(0.f, 1.5f, kTriggerStart + length * 0.5f), Vec3(kWidth + 4.f, 3.f, length), true);

  GameObject* plate = scene.CreateObject("Plate", &root.transform());
  AddPlane(*plate, "FinishArea", Color::FromBytes(240, 240, 240), Vec3(kWidth, 1.f, kPlateLength),
           Vec3(0.f, 0.02f, kPlateLength * 0.5f));
  auto* ground = plate->AddComponent<NavMeshSurface>();
  // Same z range as the trigger, so walkable ground reaches back 4 units before the plate. The box
  // is 0.1 thick around y -0.05, which puts its top at y 0.
  ground->AddBox(Vec3(0.f, -0.05f, (kPlateLength + kTriggerStart) * 0.5f), Vec3(kWidth, 0.1f, length));
  if (Engine::Exists()) Engine::Get().navigation().AddNavMesh(ground);

  GameObject* line = scene.CreateObject("FinishLine", &root.transform());
  // Lies at 0.03, just above the plate's 0.02, so the two surfaces do not flicker where they
  // overlap.
  AddPlane(*line, "FinishLine", Color::FromBytes(40, 40, 48), Vec3(kWidth, 1.f, 0.8f), Vec3(0.f, 0.03f, 0.4f));

  auto* controller = root.AddComponent<FinishSystemController>();
  GameObject* places = scene.CreateObject("FinishPlaces", &root.transform());
  for (int row = 0; row < kPlaceRows; ++row)
    for (int col = 0; col < kPlaceColumns; ++col) {
      // Row by row, so the first soldiers get the row nearest the road. Columns are centered: x
      // runs from (0 - 2) * 1.2 = -2.4 to 2.4, and z from 2 to 2 + 3 * 1.2 = 5.6.
      const int index = row * kPlaceColumns + col;
      GameObject* place = scene.CreateObject("FinishPlace_" + std::to_string(index), &places->transform());
      const float x = (static_cast<float>(col) - (kPlaceColumns - 1) * 0.5f) * kPlaceSpacing;
      place->transform().SetLocalPosition(Vec3(x, 0.f, kFirstRowZ + static_cast<float>(row) * kPlaceSpacing));
      controller->finishTs.emplace_back(place);
    }

  GameObject* target = scene.CreateObject("EnemyFinish", &root.transform());
  target->SetTag(StringConstants::EnemyFinish);
  target->transform().SetLocalPosition(Vec3(0.f, 0.f, kEnemyFinishZ));
  target->AddComponent<BoxCollider>(Vec3(0.f, 1.f, 0.f), Vec3(3.f, 2.f, 3.f), true);
  controller->enemyFinishT = target;

  root.AddComponent<FinishSystemPositionSetter>();
}

void RegisterFinishTemplates() {
  Templates::Register(FindLevelItemKind(LevelItemIds::kFinishArea)->recipe, BuildFinishArea);
}

}  // namespace hc

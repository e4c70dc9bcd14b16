/*
 * Builds the finish area as a tree of objects under one root, each placed relative to its parent.
 * BuildFinishArea puts the trigger, the controller and the setter on the root itself, adds the
 * walkable plate and the line, and leaves the scenery to BuildArena. The controller is added
 * before the places and the enemies' target because it is handed each of them as they are created.
 * RegisterFinishTemplates then ties this builder to the level item's recipe.
 */
#include "finish/FinishTemplates.h"

#include <string>

#include "core/GameMeshes.h"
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
#include "platform/render/WorldLabel.h"

namespace hc {
namespace {

// Shifts the mesh and leaves the object's transform alone, so whatever else is put on `go` still
// measures from the area's origin, as the plate's ground box does.
void AddPlane(GameObject& go, const char* material, const Color& color, const Vec3& scale, const Vec3& offset) {
  auto* r = go.AddComponent<MeshRenderer>(MeshNames::kPlane, Material::Get(material, color));
  r->SetMeshScale(scale);
  r->SetMeshOffset(offset);
}

// Returns the new child so that the caller can add to it, as the banner does with its label.
GameObject* Piece(GameObject& parent, const char* name, const char* mesh, const char* material, const Color& color,
                  const Vec3& at, const Vec3& scale) {
  GameObject* go = parent.scene().CreateObject(name, &parent.transform());
  go->transform().SetLocalPosition(at);
  go->AddComponent<MeshRenderer>(mesh, Material::Get(material, color))->SetMeshScale(scale);
  return go;
}

// What the player sees of the finish: an arch with a banner over the line, stands along both
// sides, and a red ring where the enemies gather to fight. Looks only: no colliders.
void BuildArena(GameObject& root) {
  using namespace FinishArea;
  // With kWidth 10 this is 5: the posts stand at x -5.5 and 5.5, outside the plate's edges, and
  // the 11.6 wide banner reaches just past both.
  const float half = kWidth * 0.5f;
  const Color post = Color::FromBytes(60, 62, 72), banner = Color::FromBytes(230, 60, 50);
  Piece(root, "ArchLeft", MeshNames::kBox, "FinishArch", post, Vec3(-half - 0.5f, 3.f, 0.6f), Vec3(0.5f, 6.f, 0.5f));
  Piece(root, "ArchRight", MeshNames::kBox, "FinishArch", post, Vec3(half + 0.5f, 3.f, 0.6f), Vec3(0.5f, 6.f, 0.5f));
  GameObject* title = Piece(root, "Banner", MeshNames::kBox, "FinishBanner", banner, Vec3(0.f, 6.2f, 0.6f),
                            Vec3(kWidth + 1.6f, 1.4f, 0.3f));
  title->AddComponent<WorldLabel>("FINISH", 30.f)->scaleWithDistance = true;
  Piece(root, "BannerChecker", GameMeshes::kFinishLine, "FinishLine", Colors::kWhite, Vec3(0.f, 5.45f, 0.6f),
        Vec3(kWidth + 1.6f, 1.f, 0.3f));
  // Three steps rise outward on each side: centres at 6.6, 7.8 and 9 from the middle, each 1.2
  // wide so they touch, with heights 0.8, 2 and 3.2. The centre's y is half the height, which
  // keeps every step's foot on the ground.
  for (int side = -1; side <= 1; side += 2)
    for (int step = 0; step < 3; ++step)
      Piece(root, "Stand", MeshNames::kBox, step % 2 ? "FinishStandDark" : "FinishStand",
            step % 2 ? Color::FromBytes(70, 110, 190) : Color::FromBytes(90, 140, 220),
            Vec3(side * (half + 1.6f + step * 1.2f), 0.4f + step * 0.6f, kPlateLength * 0.5f),
            Vec3(1.2f, 0.8f + step * 1.2f, kPlateLength - 1.f));
  GameObject* gather = root.scene().CreateObject("GatheringPoint", &root.transform());
  gather->transform().SetLocalPosition(Vec3(0.f, 0.f, kEnemyFinishZ));
  Piece(*gather, "Ring", MeshNames::kCylinder, "GatheringRing", Color::FromBytes(210, 50, 45), Vec3(0.f, 0.03f, 0.f),
        Vec3(4.f, 0.02f, 4.f));
  // Lies slightly higher than the red disc and is smaller (3.2 against 4), so only a red rim stays
  // visible.
  Piece(*gather, "Inner", MeshNames::kCylinder, "FinishArena", Color::FromBytes(232, 214, 168), Vec3(0.f, 0.05f, 0.f),
        Vec3(3.2f, 0.02f, 3.2f));
  Piece(*gather, "FlagPole", MeshNames::kCylinder, "FinishArch", post, Vec3(0.f, 1.5f, 1.8f), Vec3(0.08f, 1.5f, 0.08f));
  Piece(*gather, "Flag", MeshNames::kBox, "GatheringRing", Color::FromBytes(210, 50, 45), Vec3(0.45f, 2.6f, 1.8f),
        Vec3(0.9f, 0.6f, 0.04f));
}

}  // namespace

void BuildFinishArea(GameObject& root) {
  using namespace FinishArea;
  Scene& scene = root.scene();
  // Setters on sibling objects look the area up by this very name.
  root.SetName(FinishSystemPositionSetter::kSiblingName);
  root.SetTag(StringConstants::Finish);
  root.AddComponent<TransformSaver>(LevelItemIds::kFinishArea);
  // From -4 to 16 gives a length of 20 and a centre at z 6. The trigger is 4 wider than the road,
  // so a crowd walking along the edge still meets it.
  const float length = kPlateLength - kTriggerStart;
  root.AddComponent<BoxCollider>(Vec3(0.f, 1.5f, kTriggerStart + length * 0.5f), Vec3(kWidth + 4.f, 3.f, length), true);

  GameObject* plate = scene.CreateObject("Plate", &root.transform());
  AddPlane(*plate, "FinishArena", Color::FromBytes(232, 214, 168), Vec3(kWidth, 1.f, kPlateLength),
           Vec3(0.f, 0.02f, kPlateLength * 0.5f));
  auto* ground = plate->AddComponent<NavMeshSurface>();
  // The walkable box starts at kTriggerStart, though the visible plate starts at z 0, so it
  // overlaps the road's last 4 units. Its top is at y 0.
  ground->AddBox(Vec3(0.f, -0.05f, (kPlateLength + kTriggerStart) * 0.5f), Vec3(kWidth, 0.1f, length));
  // Without a running engine the area is still built, just not entered into navigation.
  if (Engine::Exists()) Engine::Get().navigation().AddNavMesh(ground);

  GameObject* line = scene.CreateObject("FinishLine", &root.transform());
  auto* checker =
      line->AddComponent<MeshRenderer>(GameMeshes::kFinishLine, Material::Get("FinishLine", Colors::kWhite));
  // A depth of 1.2 shifted by 0.6 makes the line run from z 0 to 1.2; at y 0.03 it lies just above
  // the plate.
  checker->SetMeshScale(Vec3(kWidth, 1.f, 1.2f));
  checker->SetMeshOffset(Vec3(0.f, 0.03f, 0.6f));
  BuildArena(root);

  auto* controller = root.AddComponent<FinishSystemController>();
  GameObject* places = scene.CreateObject("FinishPlaces", &root.transform());
  for (int row = 0; row < kPlaceRows; ++row)
    for (int col = 0; col < kPlaceColumns; ++col) {
      // Numbers run across a row first, so finishTs[i] is FinishPlace_i, and the row nearest the
      // road comes first.
      const int index = row * kPlaceColumns + col;
      GameObject* place = scene.CreateObject("FinishPlace_" + std::to_string(index), &places->transform());
      // Centres the row on the road: columns 0 to 4 land at x -2.4, -1.2, 0, 1.2 and 2.4, and the
      // rows at z 2, 3.2, 4.4 and 5.6.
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

// Needs an entry for kFinishArea in the level item table, since the template's name is read from
// it.
void RegisterFinishTemplates() {
  Templates::Register(FindLevelItemKind(LevelItemIds::kFinishArea)->recipe, BuildFinishArea);
}

}  // namespace hc

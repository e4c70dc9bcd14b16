/*
 * Registers a recipe for the road and for each basic level item; a recipe is a function that fills
 * an empty root object with components and children. The item recipes take their names from the
 * level item table and give the root a TransformSaver with the item's id, while the road goes by
 * the fixed name "Road" and has none. RegisterIfAbsent guards each name, so a second call to
 * RegisterLevelTemplates changes nothing.
 */
#include "level/LevelTemplates.h"

#include <string>

#include "core/GameMeshes.h"
#include "core/StringConstants.h"
#include "level/LevelItemTable.h"
#include "level/PathGenerator.h"
#include "level/RoadKerbs.h"
#include "level/RoadScenery.h"
#include "level/RoadSurface.h"
#include "level/TransformSaver.h"
#include "level/placeholders/PlaceholderBend.h"
#include "level/placeholders/PlaceholderFinishArea.h"
#include "level/placeholders/PlaceholderSpawner.h"
#include "platform/PathCreator.h"
#include "platform/RoadMeshBuilder.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace hc {
namespace {

void RegisterIfAbsent(const std::string& name, TemplateRecipe recipe) {
  if (!Templates::Has(name)) Templates::Register(name, std::move(recipe));
}

// The id must have an entry in the level item table, because the pointer found is used without a
// null check. The callers here pass LevelItemIds constants.
const std::string& Recipe(int id) { return FindLevelItemKind(id)->recipe; }

// Scale and offset go to the mesh, not to the object's transform, so the item's own placement and
// its children are not stretched or shifted by them.
MeshRenderer* AddMesh(GameObject& go, const char* mesh, const char* material, const Color& color, const Vec3& scale,
                      const Vec3& offset = Vec3(0.f)) {
  auto* r = go.AddComponent<MeshRenderer>(mesh, Material::Get(material, color));
  r->SetMeshScale(scale);
  r->SetMeshOffset(offset);
  return r;
}

// Shared by the bend and its mirrored form, which differ here in the id alone. The child tagged
// Rotater is created under the root, so it moves and turns with the bend.
void Bend(GameObject& root, int id) {
  root.AddComponent<TransformSaver>(id);
  root.AddComponent<PlaceholderBend>();
  GameObject* rotate = root.scene().CreateObject("RotateTransform", &root.transform());
  rotate->SetTag(StringConstants::Rotater);
}

}  // namespace

void RegisterLevelTemplates() {
  // The name must stay equal to the default of LevelManager::roadPrefab, which is how that loader
  // asks for the road.
  RegisterIfAbsent("Road", [](GameObject& root) {
    root.AddComponent<PathCreator>();
    root.AddComponent<PathGenerator>();
    root.AddComponent<RoadMeshBuilder>();
    // Drawn a little above the ground plates under it, so the two never fight for the same depth.
    root.AddComponent<MeshRenderer>(GameMeshes::kRoad, Material::Get("Road", Color::FromBytes(112, 118, 130)))
        ->SetMeshOffset(Vec3(0.f, 0.04f, 0.f));
    root.AddComponent<RoadSurface>();
    root.AddComponent<RoadKerbs>();
    root.AddComponent<RoadScenery>();
  });
  RegisterIfAbsent(Recipe(LevelItemIds::kEnemySpawner), [](GameObject& root) {
    root.AddComponent<TransformSaver>(LevelItemIds::kEnemySpawner);
    root.AddComponent<PlaceholderSpawner>();
    root.SetActive(false);  // spawners wait for their turn
  });
  RegisterIfAbsent(Recipe(LevelItemIds::kBend), [](GameObject& root) { Bend(root, LevelItemIds::kBend); });
  RegisterIfAbsent(Recipe(LevelItemIds::kBendMirrored),
                   [](GameObject& root) { Bend(root, LevelItemIds::kBendMirrored); });
  // Style "0" is a starting mesh, so that a building has something to draw before the scenery
  // picks its style.
  RegisterIfAbsent(Recipe(LevelItemIds::kSideBuilding), [](GameObject& root) {
    root.AddComponent<TransformSaver>(LevelItemIds::kSideBuilding);
    // The road's scenery gives each building one of the three styles from its place.
    root.AddComponent<MeshRenderer>(std::string(GameMeshes::kBuilding) + "0",
                                    Material::Get("SideBuilding", Colors::kWhite));
  });
  RegisterIfAbsent(Recipe(LevelItemIds::kFinishArea), [](GameObject& root) {
    root.AddComponent<TransformSaver>(LevelItemIds::kFinishArea);
    root.SetTag(StringConstants::Finish);
    // The z offset of 8 is half of the 16 in the scale. It pushes the plane forward from the root,
    // on the side where the places and the target below are set.
    AddMesh(root, MeshNames::kPlane, "FinishArea", Color::FromBytes(240, 240, 240), Vec3(10.f, 1.f, 16.f),
            Vec3(0.f, 0.02f, 8.f));
    Scene& scene = root.scene();
    GameObject* places = scene.CreateObject("FinishPlaces", &root.transform());
    // Four rows of five places, one unit apart, on the first half of the area.
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 5; ++col) {
        // Names and positions follow from row and column: row 0, column 0 is FinishPlace_0 at (-2,
        // 0, 2), and row 3, column 4 is FinishPlace_19 at (2, 0, 5). The x values run from -2 to
        // 2, which centres each row on the root.
        GameObject* place = scene.CreateObject("FinishPlace_" + std::to_string(row * 5 + col), &places->transform());
        place->transform().SetLocalPosition(Vec3(-2.f + col, 0.f, 2.f + row));
      }
    GameObject* target = scene.CreateObject("EnemyFinish", &root.transform());
    target->SetTag(StringConstants::EnemyFinish);
    // At z 12 the target stands 7 units beyond the last row of places, which is at z 5.
    target->transform().SetLocalPosition(Vec3(0.f, 0.f, 12.f));
    root.AddComponent<PlaceholderFinishArea>();
  });
  RegisterIfAbsent(Recipe(LevelItemIds::kGround), [](GameObject& root) {
    root.AddComponent<TransformSaver>(LevelItemIds::kGround);
    root.SetTag(StringConstants::Ground);
    // The same green as the open ground around it: the road's kerbs mark its edges, bends included.
    AddMesh(root, MeshNames::kPlane, "Ground", Color::FromBytes(134, 200, 110), Vec3(40.f, 1.f, 40.f));
  });
  RegisterIfAbsent(Recipe(LevelItemIds::kBarrier), [](GameObject& root) {
    root.AddComponent<TransformSaver>(LevelItemIds::kBarrier);
    // The y offset of 0.5 is half the height of 1, which raises the box by half its height
    // relative to the item's origin.
    AddMesh(root, MeshNames::kBox, "Barrier", Color::FromBytes(200, 70, 60), Vec3(0.4f, 1.f, 4.f),
            Vec3(0.f, 0.5f, 0.f));
  });
  RegisterIfAbsent(Recipe(LevelItemIds::kGroundEdge), [](GameObject& root) {
    root.AddComponent<TransformSaver>(LevelItemIds::kGroundEdge);
    AddMesh(root, MeshNames::kBox, "GroundEdge", Color::FromBytes(120, 120, 120), Vec3(0.5f, 0.3f, 10.f));
  });
}

}  // namespace hc

/*
 * Assembles the obstacle templates' common pieces from child objects, meshes, trigger boxes and
 * components. Post, Button and SystemTriggerVolume hang their piece under the root through Child,
 * so it moves with the item.
 */
#include "obstacles/ObstacleParts.h"

#include "level/LevelItemTable.h"
#include "level/ObstacleIdentifier.h"
#include "level/TransformSaver.h"
#include "obstacles/SystemTrigger.h"
#include "platform/Scene.h"

namespace hc::obstacle_parts {

MeshRenderer* Mesh(GameObject& go, const char* mesh, const std::string& material, const Color& color, const Vec3& scale,
                   const Vec3& offset, const Vec3& euler) {
  auto* r = go.AddComponent<MeshRenderer>(mesh, Material::Get("Obstacle." + material, color));
  r->SetMeshScale(scale);
  r->SetMeshOffset(offset);
  r->SetMeshEulerAngles(euler);
  return r;
}

GameObject* Child(GameObject& parent, const std::string& name, const Vec3& localPos) {
  GameObject* go = parent.scene().CreateObject(name, &parent.transform());
  go->transform().SetLocalPosition(localPos);
  return go;
}

BoxCollider* Killer(GameObject& go, const char* tag, const Vec3& size, const Vec3& center) {
  go.SetTag(tag);
  return go.AddComponent<BoxCollider>(center, size, true);
}

// The id must be in the level item table, because the entry found is dereferenced directly.
const std::string& Recipe(int id) { return FindLevelItemKind(id)->recipe; }

void Item(GameObject& root, int id, bool hazard) {
  root.AddComponent<TransformSaver>(id);
  if (hazard) root.AddComponent<ObstacleIdentifier>(id);
}

void Post(GameObject& root, float height) {
  Mesh(*Child(root, "Post"), MeshNames::kBox, "Post", kDarkSteel, Vec3(0.7f, height, 0.7f),
       Vec3(0.f, height / 2.f, 0.f));
}

PlatformButton* Button(GameObject& root, float back) {
  // A positive back lies on the negative z side: a back of 6 puts the button at local (2.5, 0,
  // -6).
  GameObject* go = Child(root, "Button", Vec3(kButtonLane, 0.f, -back));
  Mesh(*go, MeshNames::kCylinder, "Button", kButton, Vec3(1.6f, 0.15f, 1.6f), Vec3(0.f, 0.15f, 0.f));
  Mesh(*Child(*go, "Ring"), MeshNames::kCylinder, "ButtonRing", kWarning, Vec3(2.f, 0.05f, 2.f), Vec3(0.f, 0.05f, 0.f));
  // Centre 0.5 and height 1 make the trigger span y 0 to 1, higher than the plate's mesh.
  go->AddComponent<BoxCollider>(Vec3(0.f, 0.5f, 0.f), Vec3(1.6f, 1.f, 1.6f), true);
  return go->AddComponent<PlatformButton>();
}

GameObject* SystemTriggerVolume(GameObject& root, float back, const char* tag) {
  GameObject* go = Child(root, "Trigger", Vec3(0.f, 0.f, -back));
  if (tag) go->SetTag(tag);
  // Spans x -5 to 5 and y 0 to 3 around the child's origin.
  go->AddComponent<BoxCollider>(Vec3(0.f, 1.5f, 0.f), Vec3(10.f, 3.f, 1.f), true);
  // SystemTrigger looks for its system on itself and its parents, so this child needs the system
  // on the root or above.
  go->AddComponent<SystemTrigger>();
  return go;
}

}  // namespace hc::obstacle_parts

#pragma once
// What the obstacle templates are built from: their colours, meshes, trigger boxes, posts, floor
// buttons and system triggers.

#include <string>

#include "obstacles/PlatformButton.h"
#include "platform/BoxCollider.h"
#include "platform/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace hc::obstacle_parts {

inline constexpr const char* kSmashEffect = "Obstacle.SmashEffect";
inline constexpr const char* kSpikeShatter = "Obstacle.SpikeShatter";
inline constexpr float kButtonLane = 2.5f;

// Looks
inline const Color kSteel = Color::FromBytes(150, 155, 165);
inline const Color kDarkSteel = Color::FromBytes(70, 74, 82);
inline const Color kDanger = Color::FromBytes(220, 55, 45);
inline const Color kSpikeColor = Color::FromBytes(215, 215, 225);
inline const Color kWood = Color::FromBytes(140, 92, 52);
inline const Color kWarning = Color::FromBytes(250, 200, 40);
inline const Color kLava = Color::FromBytes(255, 105, 20);
inline const Color kButton = Color::FromBytes(235, 60, 60);

MeshRenderer* Mesh(GameObject& go, const char* mesh, const std::string& material, const Color& color, const Vec3& scale,
                   const Vec3& offset = Vec3(0.f), const Vec3& euler = Vec3(0.f));
GameObject* Child(GameObject& parent, const std::string& name, const Vec3& localPos = Vec3(0.f));
// A trigger box with a reaction tag.
BoxCollider* Killer(GameObject& go, const char* tag, const Vec3& size, const Vec3& center = Vec3(0.f));
// The template name of a level item id.
const std::string& Recipe(int id);
// Saves the item's placement in level records; a hazard also says which item it is.
void Item(GameObject& root, int id, bool hazard = true);
// A post the hinged hazards stand on (looks only).
void Post(GameObject& root, float height);
// A floor button in the button lane, `back` units before the item's centre.
PlatformButton* Button(GameObject& root, float back);
// The crowd's trigger of a level system: across the road, `back` units before the item's centre.
GameObject* SystemTriggerVolume(GameObject& root, float back, const char* tag = nullptr);

}  // namespace hc::obstacle_parts

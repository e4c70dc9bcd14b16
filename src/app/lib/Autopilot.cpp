#include "app/lib/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "army/CharacterParent.h"
#include "core/StringConstants.h"
#include "level/ObstacleIdentifier.h"
#include "platform/Collider.h"
#include "platform/Scene.h"
#include "platform/ui/UIEventRouter.h"

namespace hc::app {
namespace {

// The crowd's steering gain: a drag of one screen width in one second moves the crowd this far.
constexpr float kSteerGain = 1500.f;
// The crowd moves at most this far sideways in one frame (a person's hand is not instant).
constexpr float kMaxStepPerFrame = 0.25f;
// Closer than this to the lane, the player holds still.
constexpr float kDeadZone = 0.15f;
// Room kept between the crowd's middle and a hazard's side.
constexpr float kHazardMargin = 1.5f;

bool Blocked(const RoadView& view, float x, float beforeZ) {
  for (const RoadView::Hazard& h : view.hazards)
    if (h.z > -2.f && h.z < beforeZ && std::abs(h.x - x) < h.halfWidth + kHazardMargin) return true;
  return false;
}

}  // namespace

float Autopilot::PanelResult(const RoadView::Panel& p, int n) {
  const float count = static_cast<float>(n);
  if (p.kind == "Add") return count + p.value;
  if (p.kind == "Subtract") return count - p.value;
  if (p.kind == "Multiply") return std::trunc(count * p.value);
  if (p.kind == "Divide") return p.value != 0 ? std::trunc(count / p.value) : count;
  return count;
}

float Autopilot::ChooseLane(const RoadView& view) {
  const float lo = std::min(view.minX, view.maxX), hi = std::max(view.minX, view.maxX);
  // The nearest gate ahead decides the lane; past it, the hazards before the next one.
  const RoadView::Gate* gate = nullptr;
  for (const RoadView::Gate& g : view.gates)
    if (g.z > 0.f && g.z < kLookAhead && !g.panels.empty() && (!gate || g.z < gate->z)) gate = &g;
  float want = 0.f;
  float horizon = kLookAhead;
  if (gate) {
    const RoadView::Panel* best = &gate->panels.front();
    for (const RoadView::Panel& p : gate->panels)
      if (PanelResult(p, view.headCount) > PanelResult(*best, view.headCount)) best = &p;
    want = best->x;
    horizon = gate->z;
  }
  want = std::clamp(want, lo, hi);
  if (!Blocked(view, want, horizon)) return want;
  // The lane is blocked: the nearest free lane, looked for outwards in small steps on both sides.
  constexpr float kStep = 0.25f;
  for (float d = kStep; d <= (hi - lo) + kStep; d += kStep) {
    for (float side : {1.f, -1.f}) {
      const float x = want + side * d;
      if (x < lo || x > hi) continue;
      if (!Blocked(view, x, horizon)) return x;
    }
  }
  return want;  // nowhere is free: keep to the choice
}

bool Autopilot::Look(const Scene& scene, RoadView& view) {
  const CharacterParent* crowd = CharacterParent::instance.Get();
  if (!crowd || !crowd->isMoving) return false;
  const Transform* frame = crowd->transform().parent();
  if (!frame) return false;
  view = RoadView{};
  view.crowdX = crowd->transform().localPosition().x;
  view.headCount = crowd->characterCount;
  const GameObject* left = crowd->leftEdgeT.Get();
  const GameObject* right = crowd->rightEdgeT.Get();
  if (left && right) {
    view.minX = left->transform().localPosition().x * crowd->edgeRate;
    view.maxX = right->transform().localPosition().x * crowd->edgeRate;
  }
  const Vec3 origin = crowd->transform().position();
  auto ahead = [&](const Vec3& world) {
    if (glm::distance(world, origin) > kLookAhead * 2.f) return false;
    const Vec3 local = frame->InverseTransformPoint(world);
    return local.z > -2.f && local.z < kLookAhead;
  };

  // Gate panels: "Door" objects named "Kind_value" whose trigger is still open, grouped by gate.
  std::vector<std::pair<const GameObject*, RoadView::Gate>> gates;
  for (GameObject* panel : scene.FindGameObjectsWithTag(StringConstants::Door)) {
    if (!panel->activeInHierarchy() || !ahead(panel->transform().position())) continue;
    const Collider* box = panel->GetComponent<Collider>();
    if (!box || !box->enabled()) continue;
    const std::string& name = panel->name();
    const size_t cut = name.find('_');
    if (cut == std::string::npos) continue;
    RoadView::Panel p;
    p.kind = name.substr(0, cut);
    if (p.kind == "Gun") continue;
    p.value = std::strtof(name.c_str() + cut + 1, nullptr);
    const Vec3 local = frame->InverseTransformPoint(panel->transform().position());
    p.x = local.x;
    const GameObject* owner = panel->transform().parent() ? &panel->transform().parent()->gameObject() : panel;
    auto it = std::find_if(gates.begin(), gates.end(), [&](const auto& g) { return g.first == owner; });
    if (it == gates.end()) {
      gates.push_back({owner, RoadView::Gate{}});
      it = gates.end() - 1;
      it->second.z = local.z;
    }
    it->second.z = std::min(it->second.z, local.z);
    it->second.panels.push_back(p);
  }
  for (auto& g : gates) view.gates.push_back(std::move(g.second));

  // Hazards: anything that identifies itself as an obstacle, and the loose "Obstacle" pieces.
  auto addHazard = [&](const GameObject& go) {
    if (!go.activeInHierarchy() || !ahead(go.transform().position())) return;
    const Vec3 local = frame->InverseTransformPoint(go.transform().position());
    view.hazards.push_back({local.x, local.z, 1.5f});
  };
  for (ObstacleIdentifier* id : scene.FindObjectsOfType<ObstacleIdentifier>()) addHazard(id->gameObject());
  for (GameObject* go : scene.FindGameObjectsWithTag(StringConstants::Obstacle)) addHazard(*go);
  return true;
}

void Autopilot::Play(Scene& scene, UIEventRouter& router, float deltaTime) {
  RoadView view;
  if (!Look(scene, view) || deltaTime <= 0.f) {
    Release(router);
    return;
  }
  lastTarget_ = ChooseLane(view);
  const float error = lastTarget_ - view.crowdX;
  const Vec2 screen = router.screenSize();
  if (std::abs(error) < kDeadZone) return;
  const float step = std::clamp(error, -kMaxStepPerFrame, kMaxStepPerFrame);
  const float pixels = step * screen.x / (deltaTime * kSteerGain);
  // Keep the finger on the screen: start again from the middle before it would leave it.
  const float next = pointer_.x + pixels;
  if (held_ && (next < screen.x * 0.1f || next > screen.x * 0.9f)) Release(router);
  if (!held_) {
    pointer_ = Vec2(screen.x * 0.5f, screen.y * 0.4f);
    router.PointerDown(pointer_, 0);
    held_ = true;
  }
  pointer_.x += pixels;
  router.PointerMove(pointer_, 0);
}

void Autopilot::Release(UIEventRouter& router) {
  if (!held_) return;
  router.PointerUp(pointer_, 0);
  held_ = false;
}

}  // namespace hc::app

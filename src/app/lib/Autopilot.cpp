#include "app/lib/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "army/CharacterController.h"
#include "army/CharacterParent.h"
#include "core/StringConstants.h"
#include "level/ObstacleIdentifier.h"
#include "obstacles/PlatformButton.h"
#include "obstacles/RotateObject.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Input.h"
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
// Room kept between the crowd's side and a hazard's.
constexpr float kHazardMargin = 0.3f;

bool Blocked(const RoadView& view, float x, float beforeZ) {
  const float room = view.crowdHalfWidth + kHazardMargin;
  for (const RoadView::Hazard& h : view.hazards)
    if (h.z > -2.f && h.z < beforeZ && std::abs(h.x - x) < h.halfWidth + room) return true;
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
  // A floor button before the gate is worth the detour: the system it sets off takes enemies.
  const RoadView::Button* button = nullptr;
  for (const RoadView::Button& bt : view.buttons)
    if (bt.z > 0.f && bt.z < horizon && (!button || bt.z < button->z)) button = &bt;
  if (button) {
    want = button->x;
    horizon = button->z;
  }
  want = std::clamp(want, lo, hi);
  // The nearest free lane, looked for outwards from the choice in small steps on both sides.
  constexpr float kStep = 0.25f;
  auto freeLane = [&](float before, float& lane) {
    if (!Blocked(view, want, before)) {
      lane = want;
      return true;
    }
    for (float d = kStep; d <= (hi - lo) + kStep; d += kStep)
      for (float side : {1.f, -1.f}) {
        const float x = want + side * d;
        if (x < lo || x > hi) continue;
        if (!Blocked(view, x, before)) {
          lane = x;
          return true;
        }
      }
    return false;
  };
  float lane = want;
  if (freeLane(horizon, lane)) return lane;
  // Nowhere is clear of everything before the gate: clear of the nearer hazards first, dropping
  // the farthest row one at a time (the far ones can still be dodged later).
  std::vector<float> rows;
  for (const RoadView::Hazard& h : view.hazards)
    if (h.z > -2.f && h.z < horizon) rows.push_back(h.z);
  std::sort(rows.begin(), rows.end());
  for (size_t k = rows.size(); k-- > 1;)
    if (rows[k] - rows[k - 1] > 0.5f && freeLane(rows[k], lane)) return lane;
  // Not even the nearest row can be passed clear: the lane that overlaps it least (a person takes
  // the smaller loss), the choice itself when all are alike.
  if (rows.empty()) return want;
  const float nearRow = rows.front() + 0.5f;
  const float room = view.crowdHalfWidth + kHazardMargin;
  auto overlap = [&](float x) {
    float o = 0.f;
    for (const RoadView::Hazard& h : view.hazards)
      if (h.z > -2.f && h.z < nearRow)
        o += std::max(0.f, std::min(x + room, h.x + h.halfWidth) - std::max(x - room, h.x - h.halfWidth));
    return o;
  };
  float best = want, bestOverlap = overlap(want);
  for (float x = lo; x <= hi + 1e-4f; x += kStep) {
    const float o = overlap(x);
    if (o < bestOverlap - 1e-3f || (std::abs(o - bestOverlap) <= 1e-3f && std::abs(x - want) < std::abs(best - want))) {
      best = x;
      bestOverlap = o;
    }
  }
  return best;
}

bool Autopilot::Look(const Scene& scene, RoadView& view) {
  const CharacterParent* crowd = CharacterParent::instance.Get();
  if (!crowd || !crowd->isMoving) return false;
  const Transform* frame = crowd->transform().parent();
  if (!frame) return false;
  view = RoadView{};
  view.crowdX = crowd->transform().localPosition().x;
  view.headCount = crowd->characterCount;
  // The crowd's width as it stands: its soldiers' spread around its middle, across the road.
  const Vec3 middle = frame->InverseTransformPoint(crowd->transform().position());
  float spread = 0.4f;
  for (const Ref<CharacterController>& ref : crowd->charList)
    if (const CharacterController* soldier = ref.Get())
      spread =
          std::max(spread, std::abs(frame->InverseTransformPoint(soldier->transform().position()).x - middle.x) + 0.4f);
  view.crowdHalfWidth = spread;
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

  // Hazards: the pieces that kill a soldier ("Obstacle" and "MetallBall"), as wide as their
  // colliders are where they stand now; an obstacle without such a piece counts as 3 units wide.
  std::vector<const GameObject*> owners;
  auto addPiece = [&](const GameObject& go) {
    if (!go.activeInHierarchy()) return;
    const Collider* c = go.GetComponent<Collider>();
    if (!c || !c->enabled()) {
      if (!ahead(go.transform().position())) return;
      const Vec3 local = frame->InverseTransformPoint(go.transform().position());
      view.hazards.push_back({local.x, local.z, 1.5f});
      return;
    }
    const Bounds b = c->bounds();
    const ObstacleIdentifier* owner = go.GetComponentInParent<ObstacleIdentifier>();
    if (owner && owner->GetComponent<RotateObject>()) {
      // A piece of a turning hazard sweeps a circle round the hazard's pivot: all of it is in the way.
      const Vec3 pivot = owner->transform().position();
      const float radius =
          glm::length(Vec2(b.center.x - pivot.x, b.center.z - pivot.z)) + std::max(b.extents.x, b.extents.z);
      const Vec3 local = frame->InverseTransformPoint(pivot);
      if (local.z + radius < -2.f || local.z - radius > kLookAhead || glm::distance(pivot, origin) > kLookAhead * 2.f)
        return;
      view.hazards.push_back({local.x, std::max(local.z - radius, -1.f), radius});
      owners.push_back(&owner->gameObject());
      return;
    }
    float lo = 1e9f, hi = -1e9f, near = 1e9f, far = -1e9f;
    for (int corner = 0; corner < 4; ++corner) {
      const Vec3 w(corner & 1 ? b.max().x : b.min().x, b.center.y, corner & 2 ? b.max().z : b.min().z);
      const Vec3 local = frame->InverseTransformPoint(w);
      lo = std::min(lo, local.x), hi = std::max(hi, local.x);
      near = std::min(near, local.z), far = std::max(far, local.z);
    }
    if (far < -2.f || near > kLookAhead || glm::distance(b.center, origin) > kLookAhead * 2.f) return;
    view.hazards.push_back({(lo + hi) * 0.5f, std::max(near, -1.f), (hi - lo) * 0.5f});
    if (owner) owners.push_back(&owner->gameObject());
  };
  for (const char* tag : {StringConstants::Obstacle, StringConstants::MetallBall})
    for (GameObject* go : scene.FindGameObjectsWithTag(tag)) addPiece(*go);
  for (PlatformButton* button : scene.FindObjectsOfType<PlatformButton>()) {
    const GameObject& go = button->gameObject();
    if (button->isActivated || !go.activeInHierarchy() || !ahead(go.transform().position())) continue;
    const Vec3 local = frame->InverseTransformPoint(go.transform().position());
    view.buttons.push_back({local.x, local.z});
  }
  for (ObstacleIdentifier* id : scene.FindObjectsOfType<ObstacleIdentifier>()) {
    const GameObject& go = id->gameObject();
    if (std::find(owners.begin(), owners.end(), &go) != owners.end()) continue;
    if (!go.activeInHierarchy() || !ahead(go.transform().position())) continue;
    const Vec3 local = frame->InverseTransformPoint(go.transform().position());
    view.hazards.push_back({local.x, local.z, 1.5f});
  }
  return true;
}

void Autopilot::Play(Scene& scene, UIEventRouter& router, float deltaTime) {
  if (pressOn && screens_.Play(scene, router, deltaTime)) {
    Release(router);
    return;
  }
  if (idle_.Play(scene, router, deltaTime)) return;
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
  // The finger touches the screen as a whole: the widgets under it and the pointer the game reads
  // itself (the editor's try-out steers from that).
  Input& input = Engine::Get().input();
  input.SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
  if (!held_) {
    pointer_ = Vec2(screen.x * 0.5f, screen.y * 0.4f);
    input.PointerDown(pointer_);
    router.PointerDown(pointer_, 0);
    held_ = true;
  }
  pointer_.x += pixels;
  input.PointerMove(pointer_);
  router.PointerMove(pointer_, 0);
}

void Autopilot::Release(UIEventRouter& router) {
  if (!held_) return;
  Engine::Get().input().PointerUp(pointer_);
  router.PointerUp(pointer_, 0);
  held_ = false;
}

}  // namespace hc::app

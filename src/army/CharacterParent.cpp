#include "army/CharacterParent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "army/ArmyBody.h"
#include "army/ArmyLinks.h"
#include "army/CameraMovement.h"
#include "army/ControllerMergingGate.h"
#include "army/CrowdRules.h"
#include "army/DoorController.h"
#include "army/DoorSystem.h"
#include "army/EnvironmentController.h"
#include "army/ICharacterTrigger.h"
#include "core/PrefConstants.h"
#include "core/StringConstants.h"
#include "platform/Analytics.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavMeshAgentGroup.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/WorldLabel.h"

namespace hc {
namespace {

namespace SC = StringConstants;

// Static storage, so LastRun can still be read after the crowd object is destroyed. Awake resets
// it, which means a result lasts until the next crowd wakes.
CharacterParent::RunOutcome& Outcome() {
  static CharacterParent::RunOutcome outcome;
  return outcome;
}

Preferences& Prefs() { return Engine::Get().prefs(); }
// The upgrades the crowd reads: the starting head-count and the boss soldiers.
const std::string kStartCountKey = PrefConstants::UpgradeLevel(0);
const std::string kBossLevelKey = PrefConstants::UpgradeLevel(2);

void LogEvent(std::string_view name, std::initializer_list<AnalyticsParam> params) {
  Engine::Get().analytics().LogEvent(name, ArmyLinks::Get().levelNumber(), params);
}

template <typename F>
void ForEachSoldier(CharacterParent& crowd, const std::vector<Ref<CharacterController>>& list, F&& f) {
  // A copy: what a soldier does may change the list (a boss split, a death).
  std::vector<Ref<CharacterController>> copy = crowd.TakeWorkList();
  copy.assign(list.begin(), list.end());
  for (const Ref<CharacterController>& r : copy)
    if (CharacterController* c = r.Get()) f(*c);
  crowd.GiveBackWorkList(std::move(copy));
}

}  // namespace

Ref<CharacterParent> CharacterParent::instance;

Notification<>& CharacterParent::OnFinishReached() {
  static Notification<> n;
  return n;
}

const CharacterParent::RunOutcome& CharacterParent::LastRun() { return Outcome(); }

// Copies the live values into the outcome. arrivedCount and failed are written elsewhere, by
// ReachFinish and ReportLoss.
void CharacterParent::SyncOutcome() {
  Outcome().headCount = characterCount;
  Outcome().finishReached = isFinishReached;
}

void CharacterParent::Awake() {
  instance = this;
  Outcome() = RunOutcome{};
}

void CharacterParent::OnDestroy() {
  // Another crowd may have woken and taken over the instance before this one is destroyed;
  // clearing it without the check would drop the new crowd.
  if (instance.Get() == this) instance = nullptr;
}

int CharacterParent::StartingCount() const {
  const ArmyRemote remote = ArmyLinks::Get().remote();
  return CrowdRules::StartSoldiers(Prefs().GetInt(kStartCountKey, 1), remote.isIdleLevelEndActive,
                                   Prefs().GetInt(PrefConstants::StickmanStartCount, 1));
}

void CharacterParent::Start() {
  const ArmyRemote remote = ArmyLinks::Get().remote();
  isScalingSystemRemoteEnabled = remote.isScalingSystem;
  CharacterSpawner(StartingCount(), true);
  BossCharacterSpawn();
  if (isScalingSystemRemoteEnabled) checkDistanceCor = StartRoutine(DistanceScaling());
}

Transform* CharacterParent::Collector() const {
  GameObject* c = characterCollector.Get();
  return c ? &c->transform() : &transform();
}

// Tries the environment's camera first, then the main camera, and searches the whole scene only
// when neither carries the component. The result can be null, so callers check it.
CameraMovement* CharacterParent::Camera() const {
  if (EnvironmentController* env = EnvironmentController::instance.Get())
    if (hc::Camera* cam = env->mainCamera.Get())
      if (CameraMovement* m = cam->GetComponent<CameraMovement>()) return m;
  if (hc::Camera* cam = hc::Camera::main())
    if (CameraMovement* m = cam->GetComponent<CameraMovement>()) return m;
  return gameObject().scene().FindObjectOfType<CameraMovement>();
}

Vec3 CharacterParent::RunDirection() const {
  // The crowd's frame faces the way the road runs.
  if (const Transform* p = transform().parent()) return p->forward();
  return transform().forward();
}

// ---- Head-count label ---------------------------------------------------------------------------

void CharacterParent::PlaceLabel() {
  if (GameObject* label = countCanvas.Get()) {
    label->transform().SetLocalPosition(CrowdRules::LabelPosition(characterCount, !bossCharList.empty()));
    // The label goes with the last soldier (a "0" floating over an empty road reads as a bug) and
    // stays hidden once the crowd has taken its places at the finish.
    label->SetActive(characterCount > 0 && !isFinishReached);
  }
  if (WorldLabel* text = countText.Get()) text->SetText(std::to_string(characterCount));
}

void CharacterParent::PunchLabel() {
  GameObject* label = countCanvas.Get();
  if (!label) return;
  const uint64_t frame = Engine::Get().time().frameCount();
  if (frame == punchedFrame_ && Engine::Get().tweens().IsTweening(label)) return;
  punchedFrame_ = frame;
  Tween::Kill(label->transform());
  label->transform().SetLocalScale(Vec3(1.f));
  Tween::PunchScale(label->transform(), Vec3(0.25f), 0.25f, 1, 0.1f);
}

// Call this after characterCount and bossCharList have changed: the label's text and position and
// the stored outcome are all read from them here.
void CharacterParent::LabelChanged() {
  PlaceLabel();
  PunchLabel();
  SyncOutcome();
}

void CharacterParent::ReCalculateEdges() {
  edgeRate = CrowdRules::EdgeRate(characterCount, isScalingSystemRemoteEnabled);
}

// ---- Spawning -----------------------------------------------------------------------------------

void CharacterParent::ApplyScalingCorrection(CharacterController& soldier) {
  if (!isScalingActive) {
    // A soldier from the pool may still carry the squeeze of an earlier run.
    soldier.transform().SetLocalScale(Vec3(1.f));
    ArmyBody::SetAgentRadius(soldier.gameObject(), CrowdRules::kAgentRadius);
    return;
  }
  float radius = CrowdRules::kAgentRadius;
  for (const Ref<CharacterController>& r : charList)
    if (CharacterController* first = r.Get()) {
      // The first soldier still alive serves as the sample for the current squeezed radius.
      // DistanceScalingPass writes radii only when its factor changes, so a newcomer has to pick
      // the value up here.
      radius = ArmyBody::AgentRadius(first->gameObject(), CrowdRules::kAgentRadius);
      break;
    }
  ArmyBody::SetAgentRadius(soldier.gameObject(), radius);
  const float sx = Collector()->localScale().x;
  // Cancels the collector's sideways squeeze so the soldier keeps its own width: a collector scale
  // of 0.5 gives the soldier 2. The zero check avoids a division by zero.
  soldier.transform().SetLocalScale(Vec3(sx != 0.f ? 1.f / sx : 1.f, 1.f, 1.f));
}

void CharacterParent::CharacterSpawner(int spawnAmount, bool fromUpgrade) {
  if (spawnAmount < 0) {
    // Negating the lowest int would overflow, so the sign is turned in 64 bits first. -2147483648
    // becomes a removal of 2147483647, which RemoveSoldiers then limits to the head count.
    RemoveSoldiers(-static_cast<long long>(spawnAmount) > std::numeric_limits<int>::max()
                       ? std::numeric_limits<int>::max()
                       : -spawnAmount);
    return;
  }
  SpawnSoldiers(spawnAmount, fromUpgrade);
}

int CharacterParent::TakeRoom(int wanted, const char* what) {
  const int room = CrowdRules::CrowdRoom(characterCount, wanted);
  if (room < wanted && !capReported_) {
    capReported_ = true;
    // Written in place: the cap is reached in the middle of a gate's frame.
    char line[160];
    const int n = std::snprintf(line, sizeof line,
                                "army: the crowd holds at most %d; %d of %d %s were not added (said once a run)",
                                CrowdRules::kMaxCrowd, wanted - room, wanted, what);
    Log::Info(std::string_view(line, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof line) - 1))));
  }
  return room;
}

void CharacterParent::SpawnSoldiers(int amount, bool fromUpgrade) {
  amount = TakeRoom(amount, "new soldiers");
  ArmyLinks& links = ArmyLinks::Get();
  const int skin = Prefs().GetInt(PrefConstants::SelectedCharacterItem, 0);
  Transform* collector = Collector();
  for (int i = 0; i < amount; ++i) {
    GameObject* go = links.getCharacter(skin);
    if (!go) {
      Log::Error("army: no soldier template to spawn from (look " + std::to_string(skin) + ")");
      break;
    }
    CharacterController* soldier = go->GetComponent<CharacterController>();
    if (!soldier) {
      Log::Error("army: soldier object " + go->name() + " has no CharacterController");
      go->scene().Destroy(go);
      break;
    }
    go->SetActive(false);
    go->transform().SetParent(collector, false);
    go->transform().SetLocalPosition(Vec3(0.f));
    go->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    go->transform().Translate(Random::OnUnitSphere() * 0.05f);
    ApplyScalingCorrection(*soldier);
    charList.emplace_back(soldier);
    ++characterCount;
    go->SetActive(true);
    if (!fromUpgrade) soldier->StartSystem(activeGunIndex, false);
  }
  LabelChanged();
  ReCalculateEdges();
}

void CharacterParent::ReserveFor(size_t soldiers) {
  charList.reserve(soldiers);
  removalOrder_.reserve(soldiers);
  removalChosen_.reserve(soldiers);
  removalLeaving_.reserve(soldiers);
  workList_.reserve(soldiers);
  if (GameObject* collector = characterCollector.Get()) {
    collector->transform().ReserveChildren(soldiers + collector->transform().childCount());
    if (NavMeshAgentGroup* group = collector->GetComponent<NavMeshAgentGroup>())
      group->ReserveAgents(static_cast<int>(soldiers));
  }
}

std::vector<Ref<CharacterController>> CharacterParent::TakeWorkList() {
  std::vector<Ref<CharacterController>> list = std::move(workList_);
  workList_ = {};
  list.clear();
  return list;
}

void CharacterParent::GiveBackWorkList(std::vector<Ref<CharacterController>> list) {
  list.clear();
  if (list.capacity() > workList_.capacity()) workList_ = std::move(list);
}

void CharacterParent::RemoveSoldiers(int amount) {
  amount = std::min(amount, characterCount);
  if (amount <= 0) return;
  // The soldiers farthest back leave first; bosses only when the regular soldiers do not suffice.
  const Vec3 back = -RunDirection();
  const Vec3 centre = Collector()->position();
  // Working lists keep their room between calls (a gate or the top-up removes soldiers often).
  std::vector<std::pair<float, size_t>>& order = removalOrder_;  // (rank, index in charList)
  order.clear();
  order.reserve(charList.size());
  for (size_t i = 0; i < charList.size(); ++i) {
    const CharacterController* c = charList[i].Get();
    float rank = 0.f;
    if (c)
      rank = glm::dot(c->transform().position() - centre, back) - (c->isBoss ? 1e6f : 0.f);
    else
      rank = std::numeric_limits<float>::max();  // an entry whose soldier is gone goes first
    order.emplace_back(rank, i);
  }
  // Highest rank first, ties in list order (what a stable sort gives, without its buffer).
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first > b.first || (a.first == b.first && a.second < b.second);
  });
  std::vector<char>& chosen = removalChosen_;
  chosen.assign(charList.size(), 0);
  for (int k = 0; k < amount; ++k) chosen[order[static_cast<size_t>(k)].second] = 1;
  // The chosen leave in the order of their places in the list, last first; the others close up in
  // one pass (a divide gate on a crowd of thousands takes most of it away).
  // Taken out of its spare while the leaving soldiers run their reactions (which may remove more).
  std::vector<CharacterController*> leaving = std::move(removalLeaving_);
  leaving.clear();
  for (size_t index = charList.size(); index-- > 0;) {
    if (!chosen[index]) continue;
    if (CharacterController* c = charList[index].Get()) {
      std::erase_if(bossCharList, [c](const Ref<CharacterController>& b) { return b.Get() == c || !b; });
      leaving.push_back(c);
    }
    --characterCount;
  }
  charList.RemoveChosen(chosen);
  for (CharacterController* c : leaving) c->LeaveCrowd(back);
  leaving.clear();
  if (leaving.capacity() > removalLeaving_.capacity()) removalLeaving_ = std::move(leaving);
  if (characterCount <= 0) {
    ReportLoss();
  } else {
    CheckReunion();
  }
  LabelChanged();
  ReCalculateEdges();
}

void CharacterParent::MakeSpareBosses(int count) {
  count = std::min(count, CrowdRules::kMaxCrowd);
  Scene& scene = gameObject().scene();
  while (static_cast<int>(spareBosses_.size()) < count) {
    GameObject* go = scene.Instantiate(bossCharacter);
    if (!go) break;  // the scene named the missing template
    go->SetActive(false);
    spareBosses_.emplace_back(go);
  }
  // Every boss may join bossCharList and charList.
  bossCharList.reserve(bossCharList.size() + spareBosses_.size());
}

CharacterController* CharacterParent::AddBoss(int armourLevel, bool run) {
  if (TakeRoom(1, "new bosses") < 1) return nullptr;
  GameObject* go = nullptr;
  while (!go && !spareBosses_.empty()) {
    go = spareBosses_.back().Get();
    spareBosses_.pop_back();
    if (go && go->isDestroying()) go = nullptr;
  }
  if (go) {
    // As a new one is built under the collector.
    go->transform().SetParent(Collector(), false);
    go->transform().SetLocalPosition(Vec3(0.f));
    go->transform().SetLocalRotation(Quat(1, 0, 0, 0));
  } else {
    go = gameObject().scene().Instantiate(bossCharacter, Collector());
  }
  if (!go) return nullptr;
  CharacterController* boss = go->GetComponent<CharacterController>();
  if (!boss) {
    Log::Error("army: boss template " + bossCharacter + " has no CharacterController");
    go->scene().Destroy(go);
    return nullptr;
  }
  boss->isBoss = true;
  go->SetActive(true);
  go->transform().Translate((kForward + Random::OnUnitSphere()) * 0.1f);
  ApplyScalingCorrection(*boss);
  boss->SetBossStatus(armourLevel);
  if (run) boss->StartSystem(activeGunIndex, false);
  charList.emplace_back(boss);
  bossCharList.emplace_back(boss);
  ++characterCount;
  return boss;
}

Routine CharacterParent::DelayedBosses(Ref<CharacterParent> crowd, int spawnAmount, bool merge) {
  co_await NextFrame();
  CharacterParent* self = crowd.Get();
  if (!self) co_return;
  const int level = Prefs().GetInt(kBossLevelKey, 1);
  for (int i = 0; i < spawnAmount; ++i) {
    const int armour = merge ? 0 : CrowdRules::BossArmourLevel(level, i, spawnAmount);
    if (!self->AddBoss(armour, merge)) break;  // the crowd is full (or the template is missing)
  }
  self->LabelChanged();
  self->ReCalculateEdges();
}

Routine CharacterParent::BossSpawner(int spawnAmount, bool merge) { return DelayedBosses(this, spawnAmount, merge); }

Routine CharacterParent::IdleBossSpawner() {
  co_await NextFrame();
  // The boss upgrade's bosses first, in their looks, then the ones the base raised by look.
  const int level = Prefs().GetInt(kBossLevelKey, 1);
  const int bought = CrowdRules::BossStartCount(level);
  for (int i = 0; i < bought; ++i)
    if (!AddBoss(CrowdRules::BossArmourLevel(level, i, bought), false)) break;
  for (int t = 0; t < 3; ++t) {
    const int n = Prefs().GetInt(PrefConstants::BossStartCount(t), 0);
    for (int i = 0; i < n; ++i)
      if (!AddBoss(t, false)) break;
  }
  LabelChanged();
  ReCalculateEdges();
}

void CharacterParent::BossCharacterSpawn() {
  // The boss upgrade's bosses come every run; with the idle base on, the ones its boss generator
  // raised join them.
  if (ArmyLinks::Get().remote().isIdleLevelEndActive) {
    StartRoutine(IdleBossSpawner());
  } else {
    StartRoutine(BossSpawner(CrowdRules::BossStartCount(Prefs().GetInt(kBossLevelKey, 1)), false));
  }
}

void CharacterParent::CharacterSpawn(int amount, bool fromUpgrade) { CharacterSpawner(amount, fromUpgrade); }

void CharacterParent::StartDoorSpawnCoroutine(int spawnAmount) { CharacterSpawner(spawnAmount, false); }

void CharacterParent::SetBossUpgrade(int upgradeLevel) {
  // Dead references go first, so the size compared below counts living bosses and back() can be
  // used without a check.
  std::erase_if(bossCharList, [](const Ref<CharacterController>& b) { return !b; });
  if (static_cast<int>(bossCharList.size()) < CrowdRules::BossStartCount(upgradeLevel)) {
    StartRoutine(BossSpawner(1, false));
  } else if (!bossCharList.empty()) {
    bossCharList.back()->SetBossStatus(CrowdRules::UpgradedArmourLevel(upgradeLevel));
  }
}

// ---- Run ----------------------------------------------------------------------------------------

void CharacterParent::StartMovement() {
  isMoving = true;
  ArmyLinks& links = ArmyLinks::Get();
  links.setFollowerMoving(true);
  LogEvent("starting_man_number", {{"Count_ ", Prefs().GetInt(kStartCountKey, 1)}});
  ForEachSoldier(*this, charList, [this](CharacterController& c) {
    c.isMoving = true;
    c.SetFireSystem(activeGunIndex, true);
  });
}

void CharacterParent::SetHorizontalMovement(float deltaX, float deltaY) {
  if (!isMoving) return;
  if (!std::isfinite(deltaX) || !std::isfinite(deltaY)) return;
  const float dt = CrowdRules::SteerTimeStep(Engine::Get().time().timeScale());
  const float left = leftEdgeT ? leftEdgeT->transform().localPosition().x : -CrowdRules::kScalingEdgeX;
  const float right = rightEdgeT ? rightEdgeT->transform().localPosition().x : CrowdRules::kScalingEdgeX;
  const Vec3 p = CrowdRules::Steer(transform().localPosition(), deltaX, deltaY, dt,
                                   ArmyLinks::Get().remote().verticalMovement, left, right, edgeRate);
  transform().SetLocalPosition(p);
}

void CharacterParent::ReportLoss() {
  isMoving = false;
  ArmyBody::SetKinematic(gameObject(), true);
  if (failReported_) return;
  failReported_ = true;
  Outcome().failed = true;
  ArmyLinks& links = ArmyLinks::Get();
  links.levelFail();
  links.sendLevelFailed(links.levelNumber(), links.activeLevelId(), isFinishReached);
}

void CharacterParent::RemovePlayer(CharacterController& charController) {
  if (!charList.Strike(charController)) return;  // already left the crowd
  if (!bossCharList.empty())
    std::erase_if(bossCharList, [&](const Ref<CharacterController>& r) { return r.Get() == &charController; });
  --characterCount;
  if (characterCount <= 0) ReportLoss();
  LabelChanged();
}

void CharacterParent::CheckReunion() {
  // Only one reunion runs at a time. Removals during it start no other, and Reunion clears the
  // flag when it ends.
  if (isReunion || !isMoving) return;
  isReunion = true;
  StartRoutine(Reunion());
}

Routine CharacterParent::Reunion() {
  co_await Wait(static_cast<float>(characterCount) / 90.f);
  ForEachSoldier(*this, charList, [](CharacterController& c) { c.Reunion(true); });
  co_await Wait(1.f);
  ForEachSoldier(*this, charList, [](CharacterController& c) { c.Reunion(false); });
  isReunion = false;
  ReCalculateEdges();
}

// ---- Distance scaling ---------------------------------------------------------------------------

Routine CharacterParent::DistanceScaling() {
  for (;;) {
    DistanceScalingPass();
    co_await Wait(0.01f);
  }
}

void CharacterParent::Update() { KeepSoldiersOnRoad(false); }

void CharacterParent::LateUpdate() { KeepSoldiersOnRoad(true); }

void CharacterParent::KeepSoldiersOnRoad(bool clampNow) {
  GameObject* collector = characterCollector.Get();
  NavMeshAgentGroup* group = collector ? collector->GetComponent<NavMeshAgentGroup>() : nullptr;
  if (!group) return;
  // At the finish the soldiers walk to their places off the road's straight: no lane there.
  if (isFinishReached || !leftEdgeT || !rightEdgeT) {
    group->ClearLane();
    return;
  }
  // A soldier at collector x c stands at crowd x + collector x + scale x c in the frame of the edge
  // markers (the crowd and its collector are not turned within it).
  const Transform& c = collector->transform();
  const float offset = transform().localPosition().x + c.localPosition().x;
  const float scale = std::max(0.05f, std::abs(c.localScale().x));
  float lo = leftEdgeT->transform().localPosition().x, hi = rightEdgeT->transform().localPosition().x;
  if (lo > hi) std::swap(lo, hi);
  // The markers stand half a unit inside the road's edges; the lane reaches a little past them and
  // navigation keeps the soldiers' centres an agent radius inside it, so a soldier's body stays on
  // the road with room for the cluster's ends in a bend.
  lo -= CrowdRules::kSoldierLaneOutset;
  hi += CrowdRules::kSoldierLaneOutset;
  const float laneLo = (lo - offset) / scale, laneHi = (hi - offset) / scale;
  group->SetLaneX(laneLo, laneHi);
  if (!clampNow) return;
  // In a bend the road's middle runs off the frame's straight line ahead of and behind the crowd:
  // by curvature x z^2 / 2 towards the inside, the curvature read from how far the frame turned for
  // how far it moved since the last frame.
  const Transform* frame = transform().parent();
  float curvature = 0.f;
  if (frame) {
    const Vec3 fwd = frame->forward(), at = frame->position();
    const float yaw = std::atan2(fwd.x, fwd.z);
    const float moved = glm::length(Vec2(at.x - lastFramePosition_.x, at.z - lastFramePosition_.z));
    if (hasLastFrame_ && moved > 1e-4f) {
      float turned = yaw - lastFrameYaw_;
      if (turned > 3.14159265f) turned -= 6.2831853f;
      if (turned < -3.14159265f) turned += 6.2831853f;
      curvature = std::clamp(turned / moved, -0.5f, 0.5f);
    }
    lastFrameYaw_ = yaw;
    lastFramePosition_ = at;
    hasLastFrame_ = true;
  }
  // Navigation walks a soldier back into the lane no faster than it runs; when the crowd is
  // steered across the road faster than that, or the road bends under the cluster's ends, the ones
  // outside are set back onto it.
  const float inset = CrowdRules::kSoldierLaneInset;
  const float zOffset = transform().localPosition().z + c.localPosition().z;
  // Every soldier every frame, each in objects of its own: its handle's slot and its controller are
  // fetched eight ahead, its flags and placement four ahead.
  const SoldierList::Vector& soldiers = charList.view();
  const size_t n = soldiers.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n) {
      Object::PrefetchSlot(soldiers[i + 8].Slot());
      __builtin_prefetch(soldiers[i + 8].Raw());  // (a fetch of a gone one's address reads nothing)
    }
    if (i + 4 < n)
      if (const CharacterController* ahead = soldiers[i + 4].Get()) {
        __builtin_prefetch(&ahead->isDie);
        __builtin_prefetch(&ahead->transform());
        ahead->transform().PrefetchPose();
      }
    CharacterController* soldier = soldiers[i].Get();
    if (!soldier || soldier->isDie || soldier->transform().parent() != &c) continue;
    Vec3 p = soldier->transform().localPosition();
    const float z = zOffset + c.localScale().z * p.z;
    const float shift = curvature * z * z * 0.5f;
    const float x = offset + scale * p.x;
    const float xLo = lo + shift + inset, xHi = hi + shift - inset;
    if (xLo > xHi || (x >= xLo && x <= xHi)) continue;
    p.x = (std::clamp(x, xLo, xHi) - offset) / scale;
    soldier->transform().SetLocalPosition(p);
  }
}

void CharacterParent::DistanceScalingPass() {
  bool triggered = false;
  if (characterCount >= CrowdRules::kScalingMinCount) {
    const Transform* frame = transform().parent();
    for (const Ref<CharacterController>& r : charList) {
      const CharacterController* c = r.Get();
      if (!c) continue;
      const Vec3 world = c->transform().position();
      // Measured in the parent's frame, so the sideways distance stays correct when the road
      // turns.
      const float x = frame ? frame->InverseTransformPoint(world).x : world.x;
      if (std::abs(x) >= CrowdRules::kScalingEdgeX) {
        triggered = true;
        break;
      }
    }
  }
  // The start position is taken only when squeezing begins. Taking it on every pass would measure
  // the factor from the current position instead of from the start.
  if (triggered && !wasScalingTriggered_) scalingStartPos = transform().localPosition();
  wasScalingTriggered_ = triggered;
  isScalingActive = triggered;
  if (!isScalingActive) {
    ResetScales();
    return;
  }
  const float k = CrowdRules::ScalingFactor(transform().localPosition().x, scalingStartPos.x);
  // Soldiers that join meanwhile get the current squeeze from ApplyScalingCorrection.
  if (!scalesAtRest_ && k == appliedScalingK_) return;
  scalesAtRest_ = false;
  appliedScalingK_ = k;
  Transform* collector = Collector();
  // Collector and soldiers get opposite scales, so the gaps shrink but the bodies keep their
  // width. With k = 0.4 the collector goes to 0.7, each soldier to about 1.43, and the agent
  // radius drops by 0.08.
  const float sx = 1.f - 0.75f * k;
  collector->SetLocalScale(Vec3(sx, 1.f, 1.f));
  for (const Ref<CharacterController>& r : charList)
    if (CharacterController* c = r.Get()) {
      ArmyBody::SetAgentRadius(c->gameObject(), CrowdRules::kAgentRadius - 0.2f * k);
      c->transform().SetLocalScale(Vec3(1.f / sx, 1.f, 1.f));
    }
}

void CharacterParent::ResetScales() {
  // DistanceScalingPass comes here on every pass without a squeeze; the flag limits the loop over
  // the crowd to the first of them.
  if (scalesAtRest_) return;
  scalesAtRest_ = true;
  appliedScalingK_ = -1.f;
  if (GameObject* c = characterCollector.Get()) c->transform().SetLocalScale(Vec3(1.f));
  for (const Ref<CharacterController>& r : charList)
    if (CharacterController* c = r.Get()) {
      c->transform().SetLocalScale(Vec3(1.f));
      ArmyBody::SetAgentRadius(c->gameObject(), CrowdRules::kAgentRadius);
    }
}

// ---- Weapons and looks --------------------------------------------------------------------------

void CharacterParent::SetFireSystem(int value) {
  if (value == activeGunIndex) return;
  activeGunIndex = value;
  ForEachSoldier(*this, charList, [value](CharacterController& c) { c.SetFireSystem(value, true); });
}

void CharacterParent::ChangeWeaponSet(int gunIndex) {
  activeGunIndex = gunIndex;
  if (!_isTriggered) {
    LogEvent("level_starting_gun", {{"Gun_ID", gunIndex}});
    _isTriggered = true;
  }
  ForEachSoldier(*this, charList, [gunIndex](CharacterController& c) { c.SetDefaultGun(gunIndex); });
}

void CharacterParent::ChangeCharacterSet() {
  Scene& scene = gameObject().scene();
  for (const Ref<CharacterController>& r : charList)
    if (CharacterController* c = r.Get()) scene.Destroy(&c->gameObject());
  for (const Ref<CharacterController>& r : bossCharList)
    if (CharacterController* c = r.Get()) scene.Destroy(&c->gameObject());
  charList.clear();
  bossCharList.clear();
  characterCount = 0;
  ArmyLinks::Get().clearCharacterPool();
  CharacterSpawner(Prefs().GetInt(kStartCountKey, 1), true);
  BossCharacterSpawn();
}

void CharacterParent::StopFireSystem() {
  ForEachSoldier(*this, charList, [](CharacterController& c) {
    c.StopFireSystem();
    // The level is won: the survivors cheer.
    if (Animator* a = c.charAC.Get()) a->SetBool("isWin", true);
  });
}

// Leaves bosses out, unlike characterCount: ten soldiers and two bosses give 10 here and 12 there.
// The merging gate uses this number.
int CharacterParent::GetCharacterCount() const {
  int n = 0;
  for (const Ref<CharacterController>& r : charList)
    if (const CharacterController* c = r.Get(); c && !c->isBoss) ++n;
  return n;
}

// Returns null for a crowd with no living soldier. At equal distance the one earlier in the list
// wins.
Transform* CharacterParent::GetClosestCharacter(const Vec3& originPos) const {
  Transform* best = nullptr;
  float bestDistance = 0.f;
  for (const Ref<CharacterController>& r : charList) {
    CharacterController* c = r.Get();
    if (!c) continue;
    const float d = glm::distance(originPos, c->transform().position());
    if (!best || d < bestDistance) {
      best = &c->transform();
      bestDistance = d;
    }
  }
  return best;
}

void CharacterParent::AddCollectableChar(GameObject& go) {
  CharacterController* soldier = go.GetComponent<CharacterController>();
  if (!soldier) {
    Log::Error("army: collectable " + go.name() + " has no CharacterController");
    return;
  }
  if (TakeRoom(1, "joining soldiers") < 1) {
    // A full crowd turns the soldier away: back to the pool like one that died.
    ArmyLinks::Get().returnCharacter(go, soldier->isBoss);
    go.SetActive(false);
    return;
  }
  go.transform().SetParent(&transform(), true);
  soldier->isMoving = true;
  soldier->SetFireSystem(activeGunIndex, false);
  ApplyScalingCorrection(*soldier);
  charList.emplace_back(soldier);
  CheckReunion();
  ++characterCount;
  LabelChanged();
}

Routine CharacterParent::MoveCharactersToIdleArea() {
  co_await Wait(0.25f);
  ForEachSoldier(*this, charList, [](CharacterController& c) { c.MoveToIdle(); });
}

// ---- What the crowd runs into ------------------------------------------------------------------

void CharacterParent::MultiplierDoor(float amount, bool isMultiply, DoorSystem* doorSystem) {
  int spawnAmount = 0;
  if (isMultiply) {
    // The result is a change in head count, not the new total; a negative one becomes a removal in
    // CharacterSpawner.
    spawnAmount = CrowdRules::MultiplySpawnAmount(characterCount, amount);
  } else {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts. The gate is still used up.
    if (!(amount > 0)) {
      if (doorSystem) doorSystem->SetDisable();
      return;
    }
    spawnAmount = CrowdRules::AddSpawnAmount(amount);
  }
  CharacterSpawner(spawnAmount, false);
  if (doorSystem) doorSystem->SetDisable();
}

void CharacterParent::OnTriggerEnter(Collider& other) { HandleTrigger(other.gameObject()); }

void CharacterParent::HandleTrigger(GameObject& other) {
  ArmyLinks& links = ArmyLinks::Get();
  if (ICharacterTrigger* trigger = other.GetComponent<ICharacterTrigger>()) trigger->CharacterOnTrigger(*this);

  // A panel that carries its own operation has just been applied through its trigger interface.
  if (other.CompareTag(SC::Door) && !other.GetComponent<DoorController>()) {
    // Switched off before the panel is applied, so the same panel cannot be touched again by the
    // crowd.
    ArmyBody::SetCollidersEnabled(other, false);
    const auto door = CrowdRules::ParseDoorName(other.name());
    if (!door) {
      Log::Warning("army: gate panel \"" + other.name() + "\" has no kind_number name; it is ignored");
      links.haptic(ArmyHaptic::Medium);
      return;
    }
    DoorSystem* gate = other.GetComponentInParent<DoorSystem>();
    // Both panels of a gate can be touched in one physics step; only the first one counts.
    if (gate && gate->isDisabled && door->kind != SC::Gun) return;
    // A weapon panel works even when its gate is already used, and it removes only itself without
    // disabling the gate.
    if (door->kind == SC::Gun) {
      other.scene().Destroy(&other);
      SetFireSystem(static_cast<int>(door->value));
    } else if (door->kind == SC::Multiply) {
      MultiplierDoor(door->value, true, gate);
    } else if (door->kind == SC::Divide) {
      if (door->value == 0.f) {
        Log::Warning("army: gate panel \"" + other.name() + "\" divides by 0; it only sinks");
        if (gate) gate->SetDisable();
      } else {
        // Division goes through the multiply path as a reciprocal: a panel value of 4 is passed on
        // as 0.25.
        MultiplierDoor(1.f / door->value, true, gate);
      }
    } else if (door->kind == SC::Add) {
      MultiplierDoor(door->value, false, gate);
    } else if (door->kind == "Subtract") {
      // Records name subtracting panels Subtract_n; they take n soldiers away.
      StartDoorSpawnCoroutine(-CrowdRules::AddSpawnAmount(door->value));
      if (gate) gate->SetDisable();
    }
    links.haptic(ArmyHaptic::Medium);
  } else if (other.CompareTag(SC::MergeDoor)) {
    if (DoorSystem* gate = other.GetComponentInParent<DoorSystem>(); gate && gate->isDisabled) return;
    if (ControllerMergingGate* merge = other.GetComponentInParent<ControllerMergingGate>())
      merge->SetMerge(GetCharacterCount());
    if (DoorSystem* gate = other.GetComponentInParent<DoorSystem>()) gate->SetDisable();
  } else if (other.CompareTag(SC::Finish)) {
    if (!isFinishReached) ReachFinish();
  } else if (other.CompareTag(SC::Rotater)) {
    // Only the last corner is remembered. Repeated contacts with it are ignored, so the spawner
    // and camera change once per corner.
    if (lastTriggeredRotater.Get() == &other) return;
    lastTriggeredRotater = &other;
    links.changeSpawner();
    if (CameraMovement* cam = Camera()) cam->StartCornerFollow();
  }
}

void CharacterParent::ReachFinish() {
  ArmyLinks& links = ArmyLinks::Get();
  OnFinishReached().Raise();
  isMoving = false;
  isFinishReached = true;
  Outcome().arrivedCount = characterCount;
  SyncOutcome();
  ArmyBody::SetKinematic(gameObject(), true);
  // The follower is the top of the rig the crowd rides on (the crowd's frame sits under it).
  Transform* follower = transform().parent();
  while (follower && follower->parent()) follower = follower->parent();
  transform().SetParent(nullptr, true);
  if (GameObject* label = countCanvas.Get()) label->SetActive(false);
  links.setFollowerMoving(false);
  if (follower) follower->gameObject().SetActive(false);
  links.closeAirSupportButton();
  if (CameraMovement* cam = Camera()) cam->SetFinishMove();
  links.setFinishSettings();
  const std::vector<Transform*> places = links.finishPlaces();
  if (places.empty()) Log::Warning("army: the finish has no places; the soldiers stay where they are");
  int i = 0;
  ForEachSoldier(*this, charList, [&](CharacterController& c) {
    const int place = CrowdRules::FinishPlace(i++, static_cast<int>(places.size()));
    if (place >= 0 && places[static_cast<size_t>(place)]) c.FinishMovement(*places[static_cast<size_t>(place)]);
  });
  if (isScalingSystemRemoteEnabled) {
    StopRoutine(checkDistanceCor);
    ResetScales();
  }
}

}  // namespace hc

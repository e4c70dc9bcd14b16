/*
 * Takes one truck from its first frame to its removal. Start sets off two routines, for the trails
 * and the boarding, and a tween sequence that drives and swerves; the sequence's last step is
 * Unload, which later calls PullAway. Bullets open the other path, from HandleTrigger through
 * TakeHit to DestroyTruck. isDie and isSuicide_ keep the two endings apart: whichever is set first
 * shuts out the other, so a truck either unloads or breaks up. On both paths the object destroyed
 * at the end is the truck's parent if it has one.
 */
#include "enemies/EnemyTruckController.h"

#include <cmath>

#include "army/CharacterParent.h"
#include "combat/Bullet.h"
#include "core/GameManager.h"
#include "core/StringConstants.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemyRules.h"
#include "enemies/EnemySpawner.h"
#include "enemies/SetPieceRecords.h"
#include "enemies/SetPieceStats.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/NavMeshAgent.h"
#include "platform/Navigation.h"
#include "platform/Random.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"

namespace hc {
namespace {

namespace SC = StringConstants;

// How far a passenger's landing spot may move to reach the road's navigation mesh.
constexpr float kLandingSearch = 6.f;

const Color kWreck = Color::FromBytes(51, 51, 51);

Color Scaled(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// A truck without trails is fine; the call then does nothing.
void SetTrail(const Ref<TrailRenderer>& trail, bool on) {
  if (TrailRenderer* t = trail.Get()) t->emitting = on;
}

}  // namespace

// The body at rest is its colour dimmed to 215 / 255; a hit lights it to the full colour and back.
Color EnemyTruckController::Rest() const { return Scaled(bodyColor, 215.f / 255.f); }

void EnemyTruckController::Start() {
  if (EnemyLinks::Get().optimizedStickmanActive()) enemyPrefab = newEnemyPrefab;
  if (GameManager* gm = GameManager::Instance.Get()) gameDifficulty = gm->SetGameDifficultyFromRemote();
  // TakeHit divides by this value, so it goes through SafeDifficulty first. Without a game manager
  // the field's own value is used.
  gameDifficulty = EnemyRules::SafeDifficulty(gameDifficulty);
  if (MeshRenderer* body = truckRenderer.Get()) body->SetColor(Rest());
  SetTrail(leftTrail, false);
  SetTrail(rightTrail, false);
  StartRoutine(TrailsOn());
  StartRoutine(Boarding());
  Drive();
}

Routine EnemyTruckController::TrailsOn() {
  // The trails begin 2.5 s into the 3 s drive, so they mark the last half second and the swerve.
  // The check after the wait keeps them from coming back on a truck that was wrecked meanwhile.
  co_await Wait(kTrailDelay);
  if (isDie) co_return;
  SetTrail(leftTrail, true);
  SetTrail(rightTrail, true);
}

Routine EnemyTruckController::Boarding() {
  co_await NextFrame();
  if (isDie) co_return;
  // A copy, so that drawn seats can be struck off and no seat is taken twice, while enemySpawnT
  // stays whole for MaxPassengers.
  std::vector<Ref<GameObject>> seats = enemySpawnT;
  Scene& scene = gameObject().scene();
  // Passengers are made inside an inactive holder, so that their navigation agents are off before
  // they first wake: a truck waiting off the road must not put them on (or off) the mesh.
  GameObject* holder = scene.CreateObject("Boarding", &transform());
  holder->SetActive(false);
  for (int i = 0; i < spawnCount; ++i) {
    if (seats.empty()) break;  // more passengers than seats: the rest stay behind
    const auto pick = seats.begin() + Random::Range(0, static_cast<int>(seats.size()));
    GameObject* seat = pick->Get();
    seats.erase(pick);
    // A seat whose object is gone still uses up a turn: with four seats, one of them gone, and
    // spawnCount 4, three passengers board.
    if (!seat) continue;
    GameObject* go = scene.Instantiate(enemyPrefab, &holder->transform());
    Enemy* e = go ? go->GetComponent<Enemy>() : nullptr;
    if (!e) {
      if (go) scene.Destroy(go);
      LogSetPieceProblem("enemy truck: template " + enemyPrefab + " is no enemy; the truck drives in empty");
      break;
    }
    if (NavMeshAgent* agent = e->navMeshAgent.Get()) agent->SetEnabled(false);
    e->SetEnabled(false);
    if (Collider* c = e->collider.Get()) c->SetEnabled(false);
    // Leaving the inactive holder for the active truck is what wakes the passenger, so the agent,
    // Enemy and collider must be switched off before this line.
    go->transform().SetParent(&transform(), false);
    const Vec3 at = seat->transform().localPosition();
    // Only x, z and the rotation come from the seat; the height is fixed at 1 above the truck's
    // origin. The seat's local values are reused as they are, so seats must be direct children of
    // the truck.
    go->transform().SetLocalPosition(Vec3(at.x, 1.f, at.z));
    go->transform().SetLocalRotation(seat->transform().localRotation());
    enemyList.emplace_back(go);
    if (NavMeshAgent* agent = e->navMeshAgent.Get())
      agent->SetRadius(EnemyLinks::Get().truckEnemyNavMeshRadiusOn() ? 0.15f : 0.5f);
    if (Rigidbody* rb = e->enemyRB.Get()) rb->SetKinematic(true);
    e->SetDefaults(kPassengerLife, 6.f, true, false);
    e->SetKinematicDefaults();
  }
  // Every passenger has moved under the truck by now, so none is destroyed with the holder.
  scene.Destroy(holder);
  // They count for the level from now on: it is won only once they are gone too.
  if (EnemySpawner* spawner = EnemySpawner::instance.Get()) spawner->AddOldEnemies(enemyList, true);
}

// With the header's times, Unload comes 3 + 0.5 + 0.25 = 3.75 s after the start. The yaw from
// before the swerve is kept in heading_ because Unload turns the passengers by it: a truck driving
// at yaw 90 ends at 30, but its passengers face 90.
void EnemyTruckController::Drive() {
  Transform& t = transform();
  heading_ = t.eulerAngles().y;
  const Vec3 stop = t.position() + t.forward() * kDriveDistance;
  Ref<EnemyTruckController> self(this);
  Tween::Sequence()
      .SetTarget(&gameObject())
      .Append(Tween::Move(t, stop, kDriveSeconds).SetEase(Ease::Linear))
      .Append(Tween::Rotate(t, QuatFromEuler(0.f, heading_ + kSwerveYaw, kSwerveLean), kSwerveSeconds))
      .Append(Tween::Rotate(t, QuatFromEuler(0.f, heading_ + kSwerveYaw, 0.f), kSettleSeconds))
      .AppendCallback([self] {
        if (EnemyTruckController* truck = self.Get()) truck->Unload();
      });
}

void EnemyTruckController::Unload() {
  if (isDie || isSuicide_) return;
  // Set before anything else, so bullets that arrive while the passengers jump no longer count.
  isSuicide_ = true;
  ++SetPieceStats::Get().trucksUnloaded;
  std::vector<Ref<GameObject>> spots = enemyJumpT;
  const Quat facing = QuatFromEuler(0.f, heading_, 0.f);  // back the way it came: at the army
  for (const Ref<GameObject>& ref : enemyList) {
    GameObject* go = ref.Get();
    Enemy* e = go ? go->GetComponent<Enemy>() : nullptr;
    if (!e || e->isDie) continue;
    // A spot each while they last; then beside the truck, a little apart.
    Vec3 to = transform().position() + transform().right() * 2.5f;
    if (!spots.empty()) {
      const auto pick = spots.begin() + Random::Range(0, static_cast<int>(spots.size()));
      // A spot whose object is gone is used up as well; that passenger lands at the default point,
      // 2.5 units to the truck's right.
      if (GameObject* spot = pick->Get()) to = spot->transform().position();
      spots.erase(pick);
    } else {
      const Vec3 r = Random::OnUnitSphere();
      to += Vec3(r.x, 0.f, r.z);
    }
    to.y = transform().position().y;
    // They land on the road: a spot off the navigation mesh moves to the nearest point on it.
    NavMeshHit hit;
    // If the mesh has no point within reach, the passenger keeps the spot at the truck's own
    // height.
    if (Engine::Exists() && Engine::Get().navigation().SamplePosition(to, kLandingSearch, hit)) to = hit.position;
    if (Rigidbody* rb = e->enemyRB.Get()) rb->SetKinematic(false);
    if (Collider* c = e->collider.Get()) c->SetEnabled(true);
    // Freed with its world pose kept, so the passenger is neither dragged along when the truck
    // pulls away nor destroyed with it.
    go->transform().SetParent(nullptr, true);
    e->SetEnabled(true);
    Tween::Rotate(go->transform(), facing, kPassengerTurnSeconds);
    // The passenger may die or vanish during the 0.7 s jump, so the landing step looks it up
    // again.
    Ref<Enemy> passenger(e);
    Tween::Jump(go->transform(), to, kPassengerJumpHeight, 1, kPassengerJumpSeconds).OnComplete([passenger] {
      Enemy* p = passenger.Get();
      if (!p || p->isDie) return;
      // The agent comes on once it stands on the road: held on the mesh it could not jump.
      if (NavMeshAgent* agent = p->navMeshAgent.Get()) agent->SetEnabled(true);
      if (const CharacterParent* crowd = CharacterParent::instance.Get()) {
        Vec3 aim = crowd->transform().position();
        aim.y = p->transform().position().y;
        // The aim is level with the passenger, which keeps it upright. Standing exactly on the aim
        // point would leave LookAt no direction, hence the distance check.
        if (glm::distance(aim, p->transform().position()) > 1e-3f) p->transform().LookAt(aim);
      }
      // Arms it for the run: speed 9 replaces the 6 given at boarding, and life is set to 2 again.
      p->SetDefaults(kPassengerLife, kPassengerSpeed, true, true);
      p->SetAnimTrigger(SC::isRun);
      ++SetPieceStats::Get().passengersUnloaded;
    });
  }
  Ref<EnemyTruckController> self(this);
  // The wait of 1.5 s is longer than the 0.7 s jump, so the passengers are down before the truck
  // moves.
  Tween::DelayedCall(
      kLeaveDelay,
      [self] {
        if (EnemyTruckController* truck = self.Get()) truck->PullAway();
      },
      this);
}

void EnemyTruckController::PullAway() {
  Transform& t = transform();
  SetTrail(leftTrail, true);
  SetTrail(rightTrail, true);
  Tween::Move(t, t.position() + t.forward() * kLeaveDistance, kLeaveSeconds).SetEase(Ease::InQuad);
  Transform* parent = t.parent();
  // The extra 0.1 s lets the 1.4 s move finish before its target is destroyed.
  gameObject().scene().Destroy(parent ? &parent->gameObject() : &gameObject(), kLeaveSeconds + 0.1f);
}

void EnemyTruckController::OnTriggerEnter(Collider& other) { HandleTrigger(other.gameObject()); }

void EnemyTruckController::HandleTrigger(GameObject& other) {
  if (!other.CompareTag(SC::Bullet) || isDie || isSuicide_) return;
  Bullet* bullet = other.GetComponent<Bullet>();
  if (bullet && bullet->isHandedBack()) return;  // it already hit something in this step
  if (bullet) bullet->SpawnExplosion(gameObject());
  // An object tagged as a bullet but without a Bullet component still deals 1.
  TakeHit(bullet && bullet->bulletType == 5 ? kGrenadeDamage : 1.f);
}

// At difficulty 2 a bullet takes 0.5 and a grenade 2, so 50 life lasts 100 bullets or 25 grenades.
// Damage that is not finite is dropped, because a NaN would turn life into NaN and the test
// against 0 would never pass again.
void EnemyTruckController::TakeHit(float damage) {
  if (isDie || isSuicide_ || !std::isfinite(damage)) return;
  life -= damage / gameDifficulty;
  if (!EnemyLinks::Get().isLowQuality()) Flash();
  if (life <= 0.f) DestroyTruck();
}

void EnemyTruckController::Flash() {
  MeshRenderer* body = truckRenderer.Get();
  if (!body) return;
  // Quick hits overlap, so the running flash is stopped and the body put back to rest; otherwise
  // the new flash would start from a half-lit colour.
  Tween::Kill(body);
  body->SetColor(Rest());
  Ref<MeshRenderer> ref(body);
  auto get = [ref] { return ref ? ref->color() : Colors::kWhite; };
  auto set = [ref](const Color& c) {
    if (ref) ref->SetColor(c);
  };
  Tween::Sequence()
      .SetTarget(body)
      .Append(Tween::ToColor(get, set, bodyColor, kFlashSeconds, body))
      .Append(Tween::ToColor(get, set, Rest(), kFlashSeconds, body));
}

void EnemyTruckController::DestroyTruck() {
  if (isDie || isSuicide_) return;
  Tween::Kill(transform());
  MeshRenderer* body = truckRenderer.Get();
  // A flash still running would paint over the wreck colour set further down, so it is stopped
  // first.
  if (body) Tween::Kill(body);
  if (Rigidbody* rb = GetComponent<Rigidbody>()) {
    rb->SetKinematic(true);
    rb->SetVelocity(Vec3(0.f));
  }
  if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
  EnemyLinks::Get().mediumHaptic();
  isDie = true;
  SetTrail(leftTrail, false);
  SetTrail(rightTrail, false);
  if (ParticleEffect* fx = explosionParticle.Get()) fx->Play();
  SetPieceStats& stats = SetPieceStats::Get();
  ++stats.trucksDestroyed;
  for (const Ref<GameObject>& ref : enemyList) {
    GameObject* go = ref.Get();
    Enemy* e = go ? go->GetComponent<Enemy>() : nullptr;
    // A passenger that is already dead is passed over, so it is not counted as lost here.
    if (!e || e->isDie) continue;
    e->TruckDie();
    ++stats.passengersLost;
  }
  if (body) body->SetColor(kWreck);
  ScatterPanels();
  Transform* parent = transform().parent();
  gameObject().scene().Destroy(parent ? &parent->gameObject() : &gameObject(), kWreckSeconds);
}

void EnemyTruckController::ScatterPanels() {
  // The body comes apart: each loose panel is thrown clear and lands beside the wreck.
  for (const Ref<GameObject>& ref : bodyPanels) {
    GameObject* panel = ref.Get();
    if (!panel) continue;
    Transform& t = panel->transform();
    if (MeshRenderer* r = panel->GetComponent<MeshRenderer>()) r->SetColor(kWreck);
    Vec3 out = t.position() - transform().position();
    out.y = 0.f;
    // A panel less than 0.01 units from the truck's centre, seen from above, has no usable
    // direction and normalizing could divide by zero; it is thrown to the right instead.
    if (glm::dot(out, out) < 1e-4f) out = transform().right();
    const Vec3 r = Random::OnUnitSphere();
    // The throw is 2.5 to 4.5 units plus a scatter of at most 1, so panels land between 1.5 and
    // 5.5 units from the truck's centre.
    Vec3 to = transform().position() + glm::normalize(out) * Random::Range(2.5f, 4.5f) + Vec3(r.x, 0.f, r.z);
    to.y = transform().position().y + 0.1f;
    t.SetParent(transform().parent(), true);  // goes with the wreck
    Tween::Jump(t, to, Random::Range(1.5f, 3.f), 1, 0.8f);
    Tween::Rotate(t, QuatFromEuler(Random::Range(-80.f, 80.f), Random::Range(0.f, 360.f), Random::Range(-80.f, 80.f)),
                  0.8f);
  }
}

}  // namespace hc

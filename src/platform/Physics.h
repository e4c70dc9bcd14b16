#pragma once
// Physics: rigid bodies, colliders, trigger and collision contacts, overlaps and ray casts, on the
// engine's physics world (Bullet underneath; game code never sees it). The frame calls Step, then
// DeliverContacts, once per physics step (docs/engine.md). Game code uses the static Physics
// queries and the layer collision matrix; the world itself is reached through Engine::physics().

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Layers.h"
#include "platform/Math.h"

namespace hc {

class Collider;
class Rigidbody;
class GameObject;
class Component;

// A contact between two solid colliders of which at least one belongs to a dynamic body, as handed
// to OnCollisionEnter. The pointers are valid during the call only.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  Vec3 point{0.f};               // a contact point, world space
  Vec3 normal{0.f};              // from the other collider towards this one
  Vec3 relativeVelocity{0.f};    // the other's velocity minus this one's
  GameObject* gameObject() const;
  Rigidbody* rigidbody() const;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float distance = 0.f;
  Rigidbody* rigidbody() const;
};

// How trigger pairs are found. Grid is the engine's own uniform grid (the default, see
// docs/performance.md); Bullet uses Bullet's broad phase. Both give the same contacts.
enum class TriggerBroadphase { Grid, Bullet };

namespace physics {
class WorldImpl;
}

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Syncs moved objects into the simulation and advances it by dt.
  void Step(float dt);
  // Delivers the trigger enter / stay / exit and collision hooks recorded by the last step (and the
  // exits of colliders that left the world since).
  void DeliverContacts();

  // Layer collision matrix (symmetric; every pair collides by default).
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  LayerMask CollisionMask(int layer) const;

  void SetGravity(const Vec3& g);
  Vec3 gravity() const;

  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit* hit,
               bool includeTriggers);
  int OverlapSphere(const Vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                    bool includeTriggers);
  int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, LayerMask mask,
                 std::vector<Collider*>& out, bool includeTriggers);

  void SetTriggerBroadphase(TriggerBroadphase mode);
  TriggerBroadphase triggerBroadphase() const;
  // Edge length of the trigger grid's cells (default 2 units).
  void SetTriggerCellSize(float size);
  // Gives the pages of the world's record pools back once no collider or body holds a record
  // (between scenes; see FreeMemory.h).
  void ReleaseFreeRoom();

  // Counts, for tests and statistics.
  // Room for `colliders` more colliders and `bodies` more rigid bodies coming into the world (the
  // objects a pool made ahead), taken now so that their first activation in a fight allocates
  // nothing: their records, shapes and the step's lists, with trigger pairs as many as colliders.
  void Reserve(size_t colliders, size_t bodies);
  size_t colliderCount() const;     // colliders in the world
  size_t triggerPairCount() const;  // trigger contacts after the last step
  size_t bodyCount() const;         // enabled rigid bodies

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class physics::WorldImpl;
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Release(Collider& c);
  void ColliderChanged(Collider& c);
  Rigidbody* AttachedRigidbody(const Collider& c) const;
  bool InWorld(const Collider& c) const;
  void RegisterBody(Rigidbody& rb);
  void UnregisterBody(Rigidbody& rb);
  void ReleaseBody(Rigidbody& rb);
  void BodyChanged(Rigidbody& rb);
  void BodyMoveQueued(Rigidbody& rb);

  // The contact hooks are protected members of Component; only PhysicsWorld may call them.
  static void CallTriggerEnter(Component& c, Collider& other);
  static void CallTriggerStay(Component& c, Collider& other);
  static void CallTriggerExit(Component& c, Collider& other);
  static void CallCollisionEnter(Component& c, const Collision& collision);

  std::unique_ptr<physics::WorldImpl> impl_;
};

// Static access to the running engine's physics world.
class Physics {
 public:
  // Layers a and b touch (collide and report triggers) only while their pair is enabled.
  static void SetLayerCollision(int a, int b, bool collide);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true) { SetLayerCollision(a, b, !ignore); }
  static bool GetIgnoreLayerCollision(int a, int b);
  // Every layer that `layer` collides with.
  static LayerMask GetLayerCollisionMask(int layer);

  static void SetGravity(const Vec3& g);
  static Vec3 gravity();

  // The closest collider on `mask` along the ray within maxDistance. A ray that starts inside a
  // collider does not hit it. False for a zero direction or a non-finite input.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      RaycastHit* hit = nullptr, bool includeTriggers = true);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr, float maxDistance = 1e6f) {
    return Raycast(origin, direction, maxDistance, LayerMask::Everything(), hit, true);
  }
  // Every collider on `mask` touching the sphere, in creation order; `out` is replaced. Returns
  // the count.
  static int OverlapSphere(const Vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                           bool includeTriggers = true);
  static int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, LayerMask mask,
                        std::vector<Collider*>& out, bool includeTriggers = true);
};

}  // namespace hc

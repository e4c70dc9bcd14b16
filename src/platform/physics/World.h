#pragma once
// Inside of PhysicsWorld (engine layer only; includes Bullet). Every collider in the world has one
// Bullet collision object used by ray casts and overlaps: static and kinematic solids also take part
// in the simulation through it; triggers, and solids of dynamic bodies, only answer queries (a
// dynamic body simulates its solids as one compound rigid body). Trigger pairs come from our grid
// (TriggerGrid) or from Bullet's broad phase, then our exact shape tests (Shapes.h).

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/InlineVector.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/physics/Pool.h"
#include "platform/physics/Shapes.h"
#include "platform/physics/TriggerGrid.h"

namespace hc {
class Transform;
}

namespace hc::physics {

enum class Kind : uint8_t { None, Static, Kinematic, Trigger, BodyPart };
enum : int { kTagEntry = 1, kTagBody = 2 };  // btCollisionObject user index

struct BodyState;

// Room for any collider's Bullet shape (see WorldImpl::EmplaceShape).
constexpr size_t kShapeRoom = std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
                                        sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)});
constexpr size_t kShapeAlign = 16;

// Laid out for the per-step sync, which visits every collider and places most of them.
struct alignas(64) ColliderEntry {
  // The first line, then the rotation, scale and placed shape: all that a collider that only moved
  // reads and writes (WorldImpl::Place, StoreMoved).
  GameObject* go = nullptr;
  Transform* tf = nullptr;
  uint64_t version = 0;
  const Transform* parent = nullptr;
  btCollisionShape* shape = nullptr;  // in the world's shape room (WorldImpl::EmplaceShape)
  int layer = 0;
  int activeIndex = -1;
  Kind kind = Kind::None;
  bool synced = false;
  bool shapeDirty = true;
  bool bodyOnSelf = false;
  bool inBullet = false;
  bool loggedBad = false;
  bool aabbStale = false;
  bool registered = false;
  bool placed = false;  // world holds local placed at rotation and scale (MoveWorldShape may move it)
  Vec3 scale{0.f};
  Quat rotation{1, 0, 0, 0};
  Vec3 center{0.f};  // shape centre and rotation of the Bullet object
  WorldShape world;
  uint32_t serial = 0;
  uint32_t bodyKey = 0;
  int contacts = 0;    // trigger pairs it is in
  uint32_t token = 0;  // registration count: tells a re-registered collider from the old one
  LocalShape local;    // the collider's shape, copied when it changes
  Collider* collider = nullptr;
  BodyState* body = nullptr;  // attached rigid body
  size_t allIndex = 0;
  btCollisionObject object;
};

// The free bodies' integration reads the first cache line (and the parent's inverse after it).
struct alignas(64) BodyState {
  Rigidbody* rb = nullptr;
  GameObject* go = nullptr;
  Transform* tf = nullptr;
  std::vector<ColliderEntry*> parts;  // its solids while it is dynamic
  uint32_t key = 0;
  int layer = 0;
  bool moveQueued = false;  // in moveQueue_
  bool registered = false;
  bool primary = false;  // the body its object's colliders report through (a second one is ignored)
  bool inBullet = false;
  bool compoundDirty = false;  // queued in dirtyBodies_ while set
  bool written = false;
  // The parent's inverse world matrix as of parentVersion: a free body moving under a parent that
  // stays put (a pooled bullet under its base) places itself without inverting a matrix each step.
  const Transform* parent = nullptr;
  uint64_t parentVersion = 0;
  Mat4 parentInverse{1.f};
  int activeIndex = -1;
  int freeIndex = -1;  // in freeBodies_
  size_t allIndex = 0;
  uint64_t writtenVersion = 0;
  Vec3 velocityBefore{0.f};                   // velocity going into the last step (impact speed of its contacts)
  InlineVector<ColliderEntry*, 2> attached;   // colliders reporting through this body
  std::vector<ColliderEntry*> compoundParts;  // compound child order
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
};

class WorldImpl {
 public:
  WorldImpl();
  ~WorldImpl();

  void Step(float dt);
  void DeliverContacts();
  // The registered body that an object's colliders report through, if it has one.
  static BodyState* PrimaryBodyOf(const GameObject& go);
  // The colliders of an active object and of its active children, depth first (a collider is in
  // the world only while its object is active).
  static void CollidersInActive(const GameObject& go, std::vector<Collider*>& out);

  void SetLayerCollision(int a, int b, bool collide);
  uint32_t CollisionMask(int layer) const { return layerMasks_[static_cast<size_t>(layer)]; }
  void SetGravity(const Vec3& g);
  Vec3 gravity() const { return gravity_; }

  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit* hit,
               bool includeTriggers);
  int OverlapShape(btCollisionShape& shape, const btTransform& pose, LayerMask mask, std::vector<Collider*>& out,
                   bool includeTriggers);
  // Calls f for every trigger kept out of Bullet whose box meets [min, max] on a layer in mask, with
  // its Bullet object placed where the trigger is.
  template <typename F>
  void ForGridTriggers(const Vec3& min, const Vec3& max, uint32_t mask, F&& f);

  void SetTriggerBroadphase(TriggerBroadphase mode);
  TriggerBroadphase triggerBroadphase() const { return mode_; }
  void SetTriggerCellSize(float size) { grid_.SetCellSize(size); }
  void ReleaseFreeRoom();

  void Reserve(size_t colliders, size_t bodies);
  size_t colliderCount() const;
  size_t triggerPairCount() const { return current_.size() - deadPairs_; }
  size_t bodyCount() const { return bodies_.size(); }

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
  void QueueMove(Rigidbody& rb);

  // Filter and dispatch rules (used by Bullet's callbacks).
  bool PairWanted(const btCollisionObject* a, const btCollisionObject* b) const;
  static bool TriggerPairAllowed(const ColliderEntry& a, const ColliderEntry& b);

 private:
  struct PairRecord {
    uint64_t key;
    ColliderEntry* a;  // lower serial
    ColliderEntry* b;
  };
  enum class EventType : uint8_t { Enter, Stay, Exit, Collision };
  struct Event {
    EventType type;
    Ref<Collider> a, b;
    uint32_t tokenA = 0, tokenB = 0;
    Ref<GameObject> bodyA, bodyB;  // objects of the attached bodies
    Vec3 point{0.f}, normal{0.f}, velA{0.f}, velB{0.f};
  };

  // Places a collider that moved or changed (or any, with force) and keeps its grid item.
  void Sync(ColliderEntry& e, bool force, bool resolve = false);
  // True when the collider only moved: nothing of it changed but its placement (see StoreMoved).
  bool Place(ColliderEntry& e, bool force, bool resolve, int layer, uint64_t version);
  void StoreItem(const ColliderEntry& e);
  // What StoreItem writes of a collider that only moved: its version and box.
  void StoreMoved(const ColliderEntry& e);
  bool ResolveAttachment(ColliderEntry& e);  // true when the attached body changed
  Kind Classify(const ColliderEntry& e) const;
  void SetKind(ColliderEntry& e, Kind kind, bool readd = false);
  void RebuildShape(ColliderEntry& e);
  template <typename T, typename... Args>
  T* EmplaceShape(ColliderEntry& e, Args&&... args);
  void FreeShape(btCollisionShape* shape);
  void MarkStale(ColliderEntry& e);
  void FlushStale();
  void DropContacts(ColliderEntry& e);
  void ApplyMatrix();
  void IntegrateFree(BodyState& b, float dt);
  void PrepareBulletBody(BodyState& b, float dt);
  void RebuildCompound(BodyState& b);
  void WriteBack(BodyState& b);
  void SyncAttached(BodyState& b, bool force);  // syncs the colliders reporting through b
  void CollectCollisions();
  void FindTriggerPairs();
  Event MakeEvent(EventType type, ColliderEntry& a, ColliderEntry& b) const;
  void Deliver(const Event& ev);
  bool DeliverSide(const Event& ev, bool sideA);
  // Whether a component on that side (its collider's object or its body's) may have the event's
  // hook: a kind without it has noted so the first time it was called.
  static bool SideWatches(const Event& ev, bool sideA);
  static uint8_t AbsentBit(EventType type);
  bool EventLive(const Event& ev) const;
  int GroupOf(int layer) const { return static_cast<int>(1u << layer); }
  int MaskOf(int layer) const { return static_cast<int>(layerMasks_[static_cast<size_t>(layer)]); }
  btTransform BodyPose(const BodyState& b) const;
  static btTransform PoseOf(const ColliderEntry& e);
  void MarkCompoundDirty(BodyState& b);

  struct Filter : btOverlapFilterCallback {
    const WorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };
  struct Dispatcher : btCollisionDispatcher {
    // The list of touching pairs keeps room for the whole pool, so a new peak of them mid-fight
    // (a blast's query in a packed crowd) does not grow it.
    Dispatcher(btCollisionConfiguration* config, int pairs) : btCollisionDispatcher(config) {
      m_manifoldsPtr.reserve(pairs);
    }
    const WorldImpl* world = nullptr;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  };

  // Routes Bullet's allocations through the C++ heap; first, before any Bullet member is made.
  struct BulletHeap {
    BulletHeap();
  } bulletHeap_;
  // Room for twice Bullet's default of touching pairs: a fight of thousands keeps some 4,000, and a
  // blast's or the vacuum's query past a full pool would take each new one from the heap.
  static constexpr int kTouchingPairs = 8192;
  static btDefaultCollisionConstructionInfo CollisionRoom() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kTouchingPairs;
    return info;
  }
  btDefaultCollisionConfiguration config_{CollisionRoom()};
  Dispatcher dispatcher_{&config_, kTouchingPairs};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  Filter filter_;

  std::array<uint32_t, 32> layerMasks_;
  bool matrixDirty_ = false;
  bool modeChanged_ = false;
  Vec3 gravity_{0.f, -9.81f, 0.f};
  TriggerBroadphase mode_ = TriggerBroadphase::Grid;
  TriggerGrid grid_;

  // Records come from pools (a pooled bullet's first activation then allocates nothing most of the
  // time); the lists hold every record made, for the world's end.
  RecordPool<ColliderEntry> entryPool_;
  RecordPool<BodyState> bodyPool_;
  RoomPool<kShapeRoom, kShapeAlign> shapeRoom_;
  std::vector<ColliderEntry*> allEntries_;
  std::vector<ColliderEntry*> active_;  // registered, in registration order
  std::vector<ColliderEntry*> stale_;   // Bullet boxes to refresh before the next query
  std::vector<BodyState*> allBodies_;
  std::vector<BodyState*> bodies_;        // registered
  std::vector<BodyState*> dirtyBodies_;   // compound to rebuild at the next step
  std::vector<BodyState*> bulletBodies_;  // simulated by Bullet
  std::vector<ColliderEntry*> attachedScratch_;
  // The step visits only the bodies that have something to do: queued moves, and bodies that are
  // not kinematic (a kinematic body goes where its transform is).
  std::vector<BodyState*> moveQueue_;
  // The free bodies with the pointers their integration reads, so the loop fetches them ahead from
  // a dense list instead of from each body.
  struct FreeRef {
    BodyState* body;
    Rigidbody* rb;
    Transform* tf;
  };
  std::vector<FreeRef> freeBodies_;
  void UpdateFreeList(BodyState& b);
  // Scratch lists reused by body registration, so pooled objects that come and go allocate nothing.
  std::vector<Collider*> scratchColliders_;
  std::vector<ColliderEntry*> scratchAttached_;
  std::vector<btCollisionShape*> retired_;  // replaced shapes, given back when the step ends
  uint32_t nextToken_ = 0;
  uint32_t nextBodyKey_ = 0;

  std::vector<PairRecord> current_, next_;
  // A collider leaving the world ends its pairs at once; the ended records stay in current_ with
  // no colliders (deadPairs_ of them) until the next step's pair search closes it up. After a few
  // such colliders in one step the pairs are looked up by collider (pairIndex_, every pair of
  // current_ under both of its colliders, sorted) instead of by a scan of all of them: a hazard
  // killing thousands of soldiers in one step would otherwise scan every pair once per soldier.
  size_t deadPairs_ = 0;
  int scanDrops_ = 0;
  bool pairIndexBuilt_ = false;
  std::vector<std::pair<const ColliderEntry*, uint32_t>> pairIndex_;
  void EndPair(PairRecord& r);
  void BuildPairIndex();
  void ForgetEndedPairs();
  std::vector<GridItem> items_;  // the trigger grid's item of each active_ collider, same order
  // What the per-step sync checks of each active_ collider (same order), copied from its entry by
  // every sync: the step tells a collider that did not move from this dense list and its transform
  // and object, without a visit to the entry.
  struct SyncRef {
    const Transform* tf = nullptr;
    const GameObject* go = nullptr;
    uint64_t version = 0;
    int layer = 0;
    bool synced = false;
  };
  std::vector<SyncRef> syncRefs_;
  std::vector<std::pair<uint32_t, uint32_t>> candidates_;
  struct FoundCollision {
    uint64_t key;
    ColliderEntry* a;
    ColliderEntry* b;
    Vec3 point, normal;  // normal towards a
  };
  std::vector<FoundCollision> collisionFound_;
  std::vector<uint64_t> collisionKeys_, collisionNext_;
  std::vector<Event> events_, pending_, delivering_;
  std::vector<Ref<Component>> scratch_;
  std::vector<ColliderEntry*> overlapFound_;  // OverlapShape's hits, kept for the next query
};

}  // namespace hc::physics

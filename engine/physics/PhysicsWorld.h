#pragma once
// The physics of one World, over Bullet (btDiscreteDynamicsWorld, float precision).
//
// One per World, as a world system (World::AddSystem<PhysicsWorld>() or Install): the world owns
// it, and it takes part in the frame in the physics phase (the step, skipped at time scale 0)
// and the contacts phase (trigger and collision callbacks). A World without one simply has no
// physics: colliders and bodies are inert and queries find nothing.
//
// Around a step: kinematic bodies take their nodes' poses, nodes a script moved drag their
// dynamic bodies along (a teleport), field changes of colliders and bodies are applied; after
// it dynamic bodies write pose and velocities back. A query first brings up to date what it
// could find (the colliders on its layers), so it sees what the scripts have done this frame; a
// collider taken out of physics is gone from it at once.
//
// What it costs: every collider and body is looked at once per sync, a few word comparisons
// each when nothing changed, and only what changed is handed to Bullet; a collider that moves
// or changes size keeps its place in the broadphase. The sync after a write-back looks only at
// what rides on the bodies it moved.
// A step makes one search for pairs (PairSearch), and everything after it visits pairs and
// bodies in order of their serials, the order they came into physics (PairList, OrderedWorld):
// what the step does follows from what is in the world, never from the shape of Bullet's
// broadphase trees, which only answer queries, nor from the history of what came and went.
//
// Bullet's solver runs only when there is something to solve. A dynamic body with nothing solid
// (something dropped, thrown or shot through the air) is not Bullet's at all: it coasts on our
// own integration, Bullet's order of operations for a body alone (Coast). While every dynamic
// body Bullet holds is asleep and untouched (bodies waiting for something to reach them), and
// always with none (a scene of kinematic bodies and static triggers), the search and the exact
// overlap tests are the whole step.
//
// Steps may be of a fixed length of game time (fixedStep; the game's are 1/30 s), fewer than
// the frames: the bodies' forces are then the time-weighted mean of what the frames added, and
// a drawn frame shows dynamic bodies between their last two poses (DrawPoses).
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/FramePhases.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/NodeWatch.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/ProxyList.h"
#include "engine/physics/RaycastHit.h"

class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace fl {

class BodyProxy;
class Collider;
class ColliderProxy;
class DrawPoses;
class FilteringDispatcher;
class PairList;
class PairSearch;
class PhysicsComponent;
struct ShapeKey;
class Rigidbody;
class TreeBroadphase;
class World;

class PhysicsWorld final : public WorldSystem {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Bullet's pools of contact manifolds and pair algorithms. Its default of 4096 each takes 4 MB
  // up front; a battle keeps a few hundred pairs at most, and a pool that runs out hands over to
  // the heap rather than failing.
  static constexpr int kPooledPairs = 512;

  // The world's physics, made on the first call; whatever the world holds already joins it.
  static PhysicsWorld& Install(World& world);
  static PhysicsWorld* Find(const World& world);
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  World& world() const { return world_; }
  // Changes apply from the next step or query.
  LayerMatrix& layers() { return layers_; }
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity);
  // Game seconds each step covers, however long the frames are: the frames' time is carried
  // over until it makes a whole step, and a frame runs as many steps as its time makes (none, in
  // one frame of two at 60 frames a second and steps of 1/30; two in one frame of two at time
  // scale 3). 0: one step a frame, of the frame's own length.
  float fixedStep = 0;
  // A step of a frame's length longer than this is taken in equal sub-steps no longer than it.
  // A fixed step is taken whole.
  float maxSubStep = 1.0f / 50;

  // The frame's physics: its steps for `dt` seconds of game time.
  void Advance(float dt);
  // The frame hooks; tests call them directly. A step stands for one frame of `dt` seconds.
  void Step(float dt);
  void DispatchContacts();
  // Hands every pose and field change to Bullet. The step does this first, and a query does it
  // for the colliders it could find (those on its layers; triggers only if it takes them).
  void SyncTransforms();

  // The nearest hit along the ray, if any. A zero direction hits nothing.
  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                    float maxDistance = kInfinity, int layerMask = kAllLayers,
                                    bool includeTriggers = false);
  // Every hit along the ray, nearest first, into `hits` (cleared first).
  void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                  bool includeTriggers, std::vector<RaycastHit>& hits);
  // The colliders touching the box, each once, into `results` (cleared first).
  void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                  int layerMask, bool includeTriggers, std::vector<Collider*>& results);

  // Many queries in a row with nothing moved in between (the particles' rays, a nozzle's ray and
  // box): what one query of the batch brought up to date stays so for the others, which bring
  // up only the layers none before them looked at. Whoever opens one must not move, add or
  // remove anything until it closes.
  class QueryBatch {
   public:
    explicit QueryBatch(PhysicsWorld& physics);
    ~QueryBatch();
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

   private:
    PhysicsWorld& physics_;
  };

  // Called by colliders and bodies when they may have come or gone.
  void Refresh(PhysicsComponent& part);
  void Forget(PhysicsComponent& part);

 private:
  void SyncBody(BodyProxy& body);
  void SyncCollider(ColliderProxy& collider);
  void SyncChangedCollider(ColliderProxy& collider, NodeWatch::Change change);
  void FinishBody(BodyProxy& body);
  // The sync after a write-back, which has moved nothing but dynamic bodies' nodes.
  void SyncWrittenBack();
  BodyProxy* BodyFor(ColliderProxy& collider, bool sameChain);
  void Place(ColliderProxy& collider, BodyProxy* body);
  void Unplace(ColliderProxy& collider);
  void AddStandalone(ColliderProxy& collider);
  void RemoveStandalone(ColliderProxy& collider);
  void AddBody(BodyProxy& body);
  void RemoveBody(BodyProxy& body);
  PhysicsProxy::Filter StandaloneFilter(const ColliderProxy& collider) const;
  void Reshape(ColliderProxy& collider, const ShapeKey& key);
  // A standalone collider's bounds in the broadphase, after it moved or was reshaped.
  void RefreshBounds(ColliderProxy& collider);
  // How many equal sub-steps a step of dt takes.
  int SubSteps(float dt) const;
  // Moves the dynamic bodies with nothing solid, which Bullet's world does not hold.
  void Coast(float dt, int count);
  // Whether a dynamic body in Bullet's world is awake or about to be woken. May search for the
  // step's pairs to tell (`searched`).
  bool Awake(bool& searched);
  void StepTriggersOnly(float dt, bool searched);
  // A step whose forces come from `forceFrames` frames that lasted `forceTime` seconds in all.
  void Step(float dt, int forceFrames, double forceTime);
  void Simulate(float dt, int count);
  void SubStep(float h, int index, int count);
  // Brings up to date what a query on these layers could find (see SyncTransforms).
  void SyncForQuery(int layerMask, bool includeTriggers);
  // The sync over the colliders `wanted` picks (all of them for the step).
  template <class Wanted>
  void Sync(Wanted&& wanted);
  // True when it moved any node.
  bool WriteBack();

  World& world_;
  LayerMatrix layers_;
  Vector3 gravity_{0, -9.81f, 0};
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<FilteringDispatcher> dispatcher_;
  std::unique_ptr<PairList> pairs_;
  std::unique_ptr<PairSearch> search_;
  std::unique_ptr<TreeBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;  // after what it uses: it goes first
  ProxyList<ColliderProxy> colliders_;
  ProxyList<BodyProxy> bodies_;
  ContactTracker contacts_;
  std::unique_ptr<DrawPoses> shown_;
  uint64_t steps_ = 0;  // steps taken
  uint64_t nextSerial_ = 1;
  // Bumped whenever a body comes, goes or turns kinematic or dynamic, and whenever the layer
  // matrix changes: every collider then looks its body up again and works out its filter anew.
  uint32_t epoch_ = 1;
  uint64_t seenMasks_ = 0;  // the layer matrix's masks revision at the last sync
  int queryBatches_ = 0;    // QueryBatch objects open
  // The layers whose solid colliders, and whose triggers, are up to date in the open batch.
  uint32_t batchSolids_ = 0;
  uint32_t batchTriggers_ = 0;
  // Game time carried over to the next fixed step, and the frames and time since the last step
  // took the bodies' forces.
  double carried_ = 0;
  int forceFrames_ = 0;
  double forceTime_ = 0;
  // What a force added once a frame counts for in the step at hand (see Step).
  float forceShare_ = 1;
  PhaseHook stepHook_;
  PhaseHook contactsHook_;
  PhaseHook showHook_;
  PhaseHook restoreHook_;
};

}  // namespace fl

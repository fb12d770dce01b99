// PhysicsWorld's step: how frames make steps, the bodies that coast outside Bullet, whether
// Bullet's solver has anything to do, its sub-steps and the write-back. The rest of the class
// (lifetime, the sync, queries) is in PhysicsWorld.cpp.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/BodyProxy.h"
#include "engine/physics/FilteringDispatcher.h"
#include "engine/physics/PairList.h"
#include "engine/physics/PhysicsWorld.h"

namespace fl {

namespace {
// A frame so long that it would need more steps or sub-steps is stepped coarser instead.
constexpr int kMaxSubSteps = 8;
}  // namespace

// --- the step ---------------------------------------------------------------------------------

void PhysicsWorld::Advance(float dt) {
  if (!(dt > 0)) return;
  ++forceFrames_;
  forceTime_ += dt;
  if (!(fixedStep > 0)) {
    Step(dt, std::exchange(forceFrames_, 0), std::exchange(forceTime_, 0));
    return;
  }
  carried_ += dt;
  int steps = 0;
  // A hair short of a whole step still makes one: float sums of frame times fall just under.
  const double whole = double(fixedStep) * (1 - 1e-4);
  for (; carried_ >= whole && steps < kMaxSubSteps; ++steps) {
    carried_ = std::max(0.0, carried_ - fixedStep);
    Step(fixedStep, std::exchange(forceFrames_, 0), std::exchange(forceTime_, 0));
  }
  // A frame so long that it would need more steps drops what is left.
  if (steps == kMaxSubSteps) carried_ = std::min(carried_, double(fixedStep));
}

void PhysicsWorld::Step(float dt) {
  Step(dt, 1, dt);
}

void PhysicsWorld::Step(float dt, int forceFrames, double forceTime) {
  if (!(dt > 0)) return;
  // Forces come once a frame from the scripts, each for its frame's time: a step takes the
  // time-weighted mean of those since the last step. Once a frame, one step of the frame's length,
  // that is each force as it was added; a later step in the same frame has none left.
  forceShare_ = forceFrames > 0 ? float(forceTime / (double(forceFrames) * dt)) : 1;
  ++steps_;
  SyncTransforms();
  contacts_.BeginStep();
  const int count = SubSteps(dt);
  Coast(dt, count);
  bool searched = false;
  if (Awake(searched))
    Simulate(dt, count);
  else
    StepTriggersOnly(dt, searched);
  for (const auto& b : bodies_)
    b->ClearForces();
  contacts_.CollectOverlaps(*dynamics_);
}

int PhysicsWorld::SubSteps(float dt) const {
  if (fixedStep > 0) return 1;
  const int count = maxSubStep > 0 ? int(std::ceil(dt / maxSubStep - 1e-3f)) : 1;
  return std::clamp(count, 1, kMaxSubSteps);
}

void PhysicsWorld::Coast(float dt, int count) {
  // Before anything else moves: where they end up is what the step's search and trigger tests
  // see, as for a body Bullet moved.
  bool moved = false;
  for (const auto& b : bodies_) {
    if (b->inWorld || b->kinematic()) continue;
    b->PushPose();  // a teleport, or its first pose: out of Bullet's world nothing took it yet
    b->PushVelocities();
    const float h = dt / float(count);
    for (int i = 0; i < count; ++i) {
      b->ApplyForces(h, i == 0, forceShare_);
      b->Coast(h);
    }
    moved = b->WriteBack() || moved;
    b->shownStep = steps_;
  }
  if (moved) SyncWrittenBack();
}

bool PhysicsWorld::Awake(bool& searched) {
  // Bullet leaves a sleeping body where it is until something awake touches it. So while every
  // dynamic body sleeps, untouched and with nothing new asked of it (bodies waiting for
  // something to reach them), a step has nothing to solve.
  bool any = false;
  for (const auto& b : bodies_) {
    if (!b->inWorld || b->kinematic()) continue;
    if (!b->IsSleeping() || b->Stirred()) return true;
    any = true;
  }
  if (!any) return false;
  // What touches them shows in this step's pairs: a solid pair of a sleeper and anything awake
  // (a kinematic body always is) wakes it, as Bullet's own island pass would.
  dynamics_->computeOverlappingPairs();
  searched = true;
  const btBroadphasePairArray& pairs = pairs_->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    if (!a->hasContactResponse() || !b->hasContactResponse()) continue;
    const bool aSleeps = a->getActivationState() == ISLAND_SLEEPING;
    const bool bSleeps = b->getActivationState() == ISLAND_SLEEPING;
    if (aSleeps != bSleeps && !(aSleeps ? b : a)->isStaticObject()) return true;
  }
  return false;
}

void PhysicsWorld::StepTriggersOnly(float dt, bool searched) {
  // Nothing here moves by itself, so there is nothing to solve: the step's one search for pairs
  // is all the trigger tests need. Kinematic bodies still note this step's motion, as Bullet's
  // step would, so that a dynamic body arriving later meets them at their true speed. Sleeping
  // bodies keep the contacts Bullet last found for them, as they would through its step.
  for (const auto& b : bodies_)
    if (b->inWorld && b->kinematic()) b->body->saveKinematicState(dt);
  if (!searched) dynamics_->computeOverlappingPairs();
  contacts_.CollectTouches(*dispatcher_);
}

void PhysicsWorld::Simulate(float dt, int count) {
  for (const auto& b : bodies_) {
    if (!b->inWorld) continue;
    if (b->kinematic()) {
      b->stepFrom = b->body->getInterpolationWorldTransform();
      b->stepTo = b->body->getWorldTransform();
    } else {
      b->PushVelocities();
    }
  }
  for (int i = 0; i < count; ++i)
    SubStep(dt / float(count), i, count);
  // Whatever moved refreshes its bounds for the queries to come.
  if (WriteBack()) SyncWrittenBack();
}

void PhysicsWorld::SubStep(float h, int index, int count) {
  for (const auto& b : bodies_) {
    if (!b->inWorld) continue;
    if (b->kinematic()) {
      // A kinematic body walks its way in equal parts, so Bullet sees its true speed.
      if (count == 1) continue;
      btTransform t = b->stepTo;
      if (index + 1 < count) {
        const float f = float(index + 1) / float(count);
        t.setOrigin(b->stepFrom.getOrigin().lerp(b->stepTo.getOrigin(), f));
        t.setRotation(b->stepFrom.getRotation().slerp(b->stepTo.getRotation(), f));
      }
      b->body->setWorldTransform(t);
    } else {
      b->ApplyForces(h, index == 0, forceShare_);
      b->stepVelocity = b->body->getLinearVelocity();
      b->sweepFrom = b->body->getWorldTransform();
    }
  }
  dynamics_->stepSimulation(h, 0, h);
  for (const auto& b : bodies_)
    if (b->inWorld && !b->kinematic()) b->Sweep(*dynamics_);
  contacts_.CollectTouches(*dispatcher_);
}

bool PhysicsWorld::WriteBack() {
  bool moved = false;
  for (const auto& b : bodies_) {
    if (!b->inWorld || b->kinematic()) continue;
    const bool written = b->WriteBack();
    b->shownStep = steps_;
    if (!written) continue;
    dynamics_->updateSingleAabb(b->body.get());
    moved = true;
  }
  return moved;
}

void PhysicsWorld::DispatchContacts() {
  contacts_.Dispatch(world_);
}

}  // namespace fl

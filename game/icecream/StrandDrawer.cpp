#include "game/icecream/StrandDrawer.h"

#include <algorithm>

#include "engine/core/CurrentWorld.h"
#include "engine/device/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "game/base/Column.h"
#include "game/base/GameLayers.h"
#include "game/base/SceneState.h"
#include "game/icecream/IceCreamController.h"
#include "game/icecream/MachineController.h"
#include "game/icecream/SplineUpdater.h"

using fl::Vector3;

namespace {
constexpr float kReach = 10;                   // how far down a nozzle's ray looks
constexpr float kNearest = 0.33f;              // a point beside the cones goes to one this close
const Vector3 kBoxBelow(0, 3, 0);              // the cones under a nozzle: a tall thin box...
const Vector3 kBoxHalfExtents(0.3f, 4, 0.3f);  // ...centred this far below it
constexpr float kBesideLift = 0.02f;           // points beside the cones sit a little higher
constexpr float kThread = 0.01f;
constexpr float kSamplesPerPiece = 60;
constexpr int kToppingPrice = 2;

IceCreamController* UnitOn(fl::Transform* node) {
  return node ? node->root()->gameObject().GetComponent<IceCreamController>() : nullptr;
}

void LightPulse() {
  if (SceneState::HapticsOn()) fl::device::Haptics::LightImpact();
}
}  // namespace

StrandDrawer::StrandDrawer(const MachineController& machine, fl::Ref<fl::Transform> nozzle,
                           int index)
    : machine(machine), nozzle(nozzle), i(index) {}

bool StrandDrawer::Filled(const IceCreamController* unit, int i) {
  if (!unit || i < 0 || size_t(i) >= unit->splineSC.size()) return false;
  const fl::SplineComputer* sc = unit->splineSC[size_t(i)].get();
  return sc && !sc->destroyPending();
}

// --- one frame -------------------------------------------------------------------------------

void StrandDrawer::Step(float dt) {
  if (!nozzle || !machine.prefab) return;  // nothing to draw with
  const Vector3 from = nozzle->position();
  bool beside = false;
  const auto hit = Look(from, beside);
  if (!hit) {
    Miss(dt);
    return;
  }
  fl::Transform* target = hit->transform;
  if (beside) {
    // The cone nearest to where the ray landed, measured across the track at the hit's height.
    target = nullptr;
    float best = kNearest;
    for (fl::Collider* c : below_) {
      if (c->destroyPending()) continue;
      const Vector3 at = c->transform().position();
      const float d = glm::distance(Vector3(at.x, hit->point.y, at.z), hit->point);
      if (d < best) {
        best = d;
        target = c->transform().root();
      }
    }
  }
  if (!target) return;

  countdown = 0;
  prICC = ICC;
  if (!ICC || machine.separate) ICC = UnitOn(target);
  if (!ICC) return;
  if (ICC != prICC) {
    // The ray has moved on to another cone: in separate mode the last one's strand is done,
    // whether or not the new cone can take one.
    if (machine.separate && Filled(prICC.get(), i)) {
      Finish(*prICC);
      prICC = nullptr;
    }
    if (Filled(ICC.get(), i)) StartStrand();
  }
  if (!Filled(ICC.get(), i)) return;  // an empty slot: no strand to extend
  if (IceCreamController* unit = UnitOn(target)) PayFor(*unit);
  LayPoint(*target, hit->point, beside, dt);
}

std::optional<fl::RaycastHit> StrandDrawer::Look(const Vector3& from, bool& beside) {
  fl::PhysicsWorld* physics = fl::Physics::Current();
  if (!physics) return std::nullopt;
  // Nothing moves between the ray and the box, so one look at the scene serves both.
  const fl::PhysicsWorld::QueryBatch batch(*physics);
  auto hit = physics->Raycast(from, {0, -1, 0}, kReach, lm, true);
  beside = hit && hit->collider->gameObject().layer == GameLayers::Get().sideSurface;
  if (beside)
    physics->OverlapBox(from - kBoxBelow, kBoxHalfExtents, fl::Quaternion(1, 0, 0, 0),
                        GameLayers::Mask(GameLayers::Get().unit), true, below_);
  return hit;
}

void StrandDrawer::StartStrand() {
  IceCreamController& unit = *ICC;
  fl::GameObject* strand = fl::Instantiate(*machine.prefab, Vector3(0), fl::Quaternion(1, 0, 0, 0));
  unit.splineSC[size_t(i)] = strand->GetComponent<fl::SplineComputer>();
  pointN = 0;
  if (machine.separate) {
    strand->transform().SetParent(&unit.transform(), true);
    return;
  }
  auto* follower = strand->GetComponent<SplineUpdater>();
  if (!follower) follower = strand->AddComponent<SplineUpdater>();
  follower->prefab = machine.prefab;
}

void StrandDrawer::PayFor(IceCreamController& unit) {
  fl::GameObject* strand = &ICC->splineSC[size_t(i)]->gameObject();
  const bool listed = std::any_of(unit.splines.begin(), unit.splines.end(),
                                  [strand](const auto& r) { return r.get() == strand; });
  if (listed) return;
  unit.splines.push_back(strand);
  if (machine.softServe && !unit.hasSoftServe) {
    unit.hasSoftServe = true;
    unit.price += kToppingPrice;
    LightPulse();
  }
  if (machine.syrup && !unit.hasSyrup) {
    unit.hasSyrup = true;
    unit.price += kToppingPrice;
    LightPulse();
  }
}

void StrandDrawer::LayPoint(fl::Transform& on, Vector3 p, bool beside, float dt) {
  p += Vector3(0, 1, 0) * (machine.offset + (beside ? kBesideLift : 0));
  // The column moves on before the strand is drawn: the first point waits for it one frame ahead.
  if (pointN == 0) p += Vector3(0, 0, 1) * dt * Column::movementSpeed;
  fl::SplineComputer& sc = *ICC->splineSC[size_t(i)];
  sc.SetPoint(pointN, {p, 1}, fl::SplineSpace::World);
  if (machine.separate) {
    for (int j = 0; j < pointN; ++j)
      sc.SetPointSize(j, j == pointN - 1 ? kThread : 1);
  } else if (auto* follower = sc.GetComponent<SplineUpdater>()) {
    follower->localPos.push_back(on.InverseTransformPoint(p));
    follower->transforms.push_back(&on);
  }
  ++pointN;
}

void StrandDrawer::Miss(float dt) {
  if (machine.separate) {
    if (Filled(prICC.get(), i)) Finish(*prICC);
    prICC = nullptr;
    return;
  }
  if (!prICC) return;
  countdown += dt;
  if (countdown <= kGrace) return;
  if (Filled(ICC.get(), i))
    if (auto* follower = ICC->splineSC[size_t(i)]->GetComponent<SplineUpdater>())
      follower->Reverse();
  ICC = nullptr;
  prICC = nullptr;
  pointN = 0;
  countdown = 0;
}

void StrandDrawer::Finish(IceCreamController& w) {
  if (machine.softServe) w.hasSoftServe = true;
  if (machine.syrup) w.hasSyrup = true;
  fl::SplineComputer& sc = *w.splineSC[size_t(i)];
  for (int j = 0; j < pointN; ++j)
    sc.SetPointSize(j, j == pointN - 1 ? kThread : 1);
  sc.Rebuild();
  auto* mesh = sc.GetComponent<fl::SplineMesh>();
  if (mesh) {
    mesh->GetChannel(0).count = fl::math::CeilToInt(float(sc.sampleCount()) / kSamplesPerPiece);
    mesh->Rebuild();
  }
  fl::Destroy(mesh);
  fl::Destroy(&sc);
}

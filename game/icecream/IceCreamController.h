#pragma once
// An ice-cream unit: a cone that waits on the track, joins the column when the column touches
// it, collects toppings and exchanges (each raising its price), and leaves the column by being
// sold, finishing, falling into a hole, being thrown or killed, or launched ahead to be picked
// up again. The crowd controller moves it; the unit decides from what it touches.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/spline/SplineComputer.h"

class Column;
template <class Owner, class... Args>
class LayerRules;

class IceCreamController : public fl::Behaviour {
  FL_TYPE(IceCreamController, fl::Behaviour)
 public:
  fl::Ref<Column> PC;
  fl::Ref<fl::Transform> spawnPoint;  // where a caught scoop sits, in the unit's frame
  fl::Ref<fl::Transform> cone;        // its first child hides under a scoop
  fl::Ref<fl::GameObject> spiralDynamic;
  fl::Ref<fl::GameObject> spiralBaked;
  fl::Ref<fl::GameObject> syrup;  // holder of the syrup decorations
  bool activated = false;         // a member of the column
  bool hasSoftServe = false;
  bool hasBall = false;
  bool hasSyrup = false;
  bool hasSprinkles = false;
  bool exchanged = false;
  int exchangeLVL = 0;  // the product model shown, an index into replacements
  fl::Ref<fl::Transform> ball;
  std::vector<fl::Ref<fl::Transform>> replacements;
  // Per nozzle index of a topping machine, the strand that nozzle began on this unit last. The
  // template fills every slot: a slot left empty takes no strand.
  std::vector<fl::Ref<fl::SplineComputer>> splineSC;
  std::vector<fl::Ref<fl::GameObject>> splines;  // strands that cover this unit
  fl::AnimationCurve AC;                         // height profile of the glide into a finish slot
  fl::AnimationCurve AC2;                        // height profile of the hop when launched
  fl::Ref<fl::ParticleSystem> PS;                // sprinkles on the unit
  fl::Ref<fl::ParticleSystem> PS2;               // the finish burst
  std::vector<fl::Ref<fl::Transform>> exchangedAt;
  int price = 1;
  std::vector<int> rewards;  // finish reward by arrival order

  void Start() override;
  void Update() override;
  void OnTriggerEnter(fl::Collider& other) override;
  void OnTriggerExit(fl::Collider& other) override;

  void Fall();
  void Throw();
  void Launch();
  void Replace();
  void Scale(float a, float t);
  void SpawnParticle(fl::Vector3 pos);
  // Whether a sprinkle leaves the scene as physics sees it: it switches nothing on (the first
  // one may have to wake the particle object, with whatever that holds).
  bool SprinkleChangesNothing() const { return !PS || PS->gameObject().activeSelf(); }
  // Grows the soft-serve spiral along its spline over t seconds, then shows the finished one.
  fl::Routine AddSoftServe(float t);

  bool isFalling() const { return falling; }
  bool hasEnded() const { return ended; }

  static void Reflect(fl::TypeBuilder<IceCreamController>& t);

 private:
  static LayerRules<IceCreamController, fl::Collider&>& EnterRules();
  void TouchUnit(fl::Collider& other);
  void TouchScoop(fl::Collider& other);
  void TouchExchangeGate(fl::Collider& other);
  void TouchEndOfRun(fl::Collider& other);
  void TouchSellerIntake(fl::Collider& other);
  void TouchFinishSlot(fl::Collider& other);
  void TouchHazard(fl::Collider& other);
  void TouchSplashZone(fl::Collider& other);
  void TouchDropZone(fl::Collider& other);
  void TouchDropBottom(fl::Collider& other);

  enum class Release { Separate, Remove };
  void ReleaseStrands(Release how);
  void Pulse(bool medium) const;
  fl::Routine AddBall(fl::Ref<fl::Transform> ballT);
  fl::Routine ScaleUp(fl::Ref<fl::Transform> obj, fl::Vector3 scaleK, float tk);
  fl::Routine GoTo(fl::Ref<fl::Transform> p);
  fl::Routine GetLaunched(fl::Vector3 p);

  bool ended = false;
  bool falling = false;
  float ySpeed = 0;
};

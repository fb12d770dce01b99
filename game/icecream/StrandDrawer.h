#pragma once
// What one nozzle of a topping machine draws: every frame a ray goes straight down from the
// nozzle, and where it meets a cone (or the surface beside the cones, close enough to one) a
// point of soft serve or syrup is laid on that cone's strand. The strand lives in the cone's
// strand slot for this nozzle's index.
//
// Separate mode: each cone gets a strand of its own, frozen as soon as the ray reaches the next
// cone or misses. Continuous mode: one strand runs over every cone the ray reaches without a gap
// of more than 0.25 s, held on them by its follower (SplineUpdater); a longer gap turns it round
// and the next hit starts a new one. Each cone pays for the topping once.
//
// A cone whose slot is empty (the template left it unfilled, or in separate mode the cone came
// back under the nozzle after its strand was frozen) has no strand to extend: the drawer then
// lays no point and charges nothing, keeps following the cones as usual, and starts a strand
// again on the next cone with a filled slot. In separate mode the strand of the cone before is
// frozen as soon as the ray reaches another cone, whether or not that one can take a strand.
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/RaycastHit.h"
#include "game/icecream/IceCreamController.h"

class MachineController;

class StrandDrawer {
 public:
  static constexpr int kSurfaceMask = 1536;  // a cone's receiving surface and the one beside it
  static constexpr float kGrace = 0.25f;     // seconds without a hit a continuous strand survives

  StrandDrawer(const MachineController& machine, fl::Ref<fl::Transform> nozzle, int index);

  // One frame of drawing.
  void Step(float dt);

  IceCreamController* current() const { return ICC.get(); }
  IceCreamController* previous() const { return prICC.get(); }
  int points() const { return pointN; }
  float secondsWithoutHit() const { return countdown; }
  int index() const { return i; }

  // Slot i of the unit holds a strand that is still live.
  static bool Filled(const IceCreamController* unit, int i);

 private:
  // Casts the nozzle's ray; where it lands beside the cones, `below_` gets the cones under the
  // nozzle. Whether it did is `beside`.
  std::optional<fl::RaycastHit> Look(const fl::Vector3& from, bool& beside);
  void StartStrand();
  void PayFor(IceCreamController& unit);
  void LayPoint(fl::Transform& on, fl::Vector3 p, bool beside, float dt);
  void Miss(float dt);
  // Freezes the strand in unit w's slot: the spline parts go, the mesh stays on the cone.
  void Finish(IceCreamController& w);

  const MachineController& machine;
  fl::Ref<fl::Transform> nozzle;
  int i;
  fl::Ref<IceCreamController> ICC;    // the cone whose slot holds the strand being drawn
  fl::Ref<IceCreamController> prICC;  // ICC of the frame before
  int pointN = 0;
  int lm = kSurfaceMask;
  float countdown = 0;
  std::vector<fl::Collider*> below_;  // kept between frames for its storage
};

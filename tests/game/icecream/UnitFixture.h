#pragma once
// A running column of the leader and three units with every start-up done, and shorthands for
// handing a unit a contact the way the physics world would; topping machines reduced to their
// nozzles, and strands laid over units by hand.
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"
#include "game/icecream/MachineController.h"
#include "game/icecream/SplineUpdater.h"
#include "tests/game/crowd/ColumnFixture.h"

namespace columntest {

class IceCreamFixture : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BuildColumnScene();
    column = ColumnOf(4);
    Frames(40);  // the size pulses of the joins have settled
    fl::device::Haptics::ResetCounts();
    logLines.clear();
  }

  void Enter(fl::GameObject* unit, fl::GameObject* touched) {
    UnitOf(unit).OnTriggerEnter(ColliderOf(touched));
  }
  void Exit(fl::GameObject* unit, fl::GameObject* touched) {
    UnitOf(unit).OnTriggerExit(ColliderOf(touched));
  }
  // A scoop as a scoop machine drops it: a trigger on layer 11 with a kinematic body.
  fl::GameObject* MakeScoop() {
    fl::GameObject* scoop = Touch("Scoop", Layers().scoop);
    auto* body = scoop->AddComponent<fl::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    return scoop;
  }
  // A unit waiting on the track, off the column's path.
  fl::GameObject* MakeLoose(const std::string& name, fl::Vector3 at = {30, 0.5f, 0}) {
    fl::GameObject* u = MakeUnit(name, at);
    Frames(1);
    return u;
  }

  // --- toppings -------------------------------------------------------------------------------

  // The units' receiving surfaces run this high over the unit's base (the template's "Surface").
  static constexpr float kSurfaceTop = 0.52f;

  // A topping machine of one nozzle at `nozzleAt` that draws strands of `prefab` and does
  // nothing else (no scoops, no rope, no head). It starts on the next frame.
  MachineController* MakeMachine(fl::Vector3 nozzleAt, bool separate, bool softServe = true,
                                 bool syrup = false,
                                 const std::string& prefab = "templates/strand_softserve") {
    MachineController* machine = nullptr;
    world->Build([&] {
      fl::GameObject* m = world->CreateObject("Machine");
      fl::GameObject* nozzle = world->CreateObject("Nozzle", &m->transform());
      nozzle->transform().localPosition = nozzleAt;
      machine = m->AddComponent<MachineController>();
      machine->balls = false;
      machine->softServe = softServe;
      machine->syrup = syrup;
      machine->separate = separate;
      machine->prefab = &loader->Asset(prefab);
      machine->nozzles = {&nozzle->transform()};
    });
    return machine;
  }
  // The surface beside the units (layer 10), level with their receiving surfaces at rest.
  fl::GameObject* MakeBeside(fl::Vector3 centre, fl::Vector3 size = {5, 0.02f, 3}) {
    return Volume("Beside", Layers().sideSurface,
                  {centre.x, 0.5f + kSurfaceTop - size.y / 2, centre.z}, size);
  }

  // A strand of the content's template with a follower and no points yet.
  SplineUpdater* MakeStrand(const std::string& templ = "templates/strand_softserve") {
    fl::GameObject& prefab = loader->Asset(templ);
    fl::GameObject* strand = fl::Instantiate(prefab, fl::Vector3(0), fl::Quaternion(1, 0, 0, 0));
    auto* follower = strand->AddComponent<SplineUpdater>();
    follower->prefab = &prefab;
    return follower;
  }
  // `points` more points of the strand on `unit`, a little apart along it; the unit lists it.
  void LayOn(SplineUpdater& strand, fl::GameObject* unit, int points) {
    for (int p = 0; p < points; ++p) {
      strand.localPos.push_back({0, 1.4f, -0.5f + 0.25f * float(p)});
      strand.transforms.push_back(&unit->transform());
    }
    if (!Contains(UnitOf(unit).splines, &strand.gameObject()))
      UnitOf(unit).splines.push_back(&strand.gameObject());
  }
  // The units the strand's points lie on, in order, by name ("A A B").
  static std::string Lying(const SplineUpdater& strand) {
    std::string out;
    for (const auto& t : strand.transforms)
      out += (out.empty() ? "" : " ") + (t ? t->gameObject().name : std::string("-"));
    return out;
  }
  // Every follower in the scene, of live strands and of pieces made this frame.
  std::vector<SplineUpdater*> Followers() const {
    return world->FindObjectsOfType<SplineUpdater>();
  }

  std::vector<fl::GameObject*> column;  // leader first
};

}  // namespace columntest

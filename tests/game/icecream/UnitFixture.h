#pragma once
// A running column of the leader and three units with every start-up done, and shorthands for
// handing a unit a contact the way the physics world would.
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

  std::vector<fl::GameObject*> column;  // leader first
};

}  // namespace columntest

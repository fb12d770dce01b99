#pragma once
// Starts the final battle: the first soldier to reach the ending zone calls ActivateEnding,
// which wakes the boss or, in a level without one, every enemy, and asks for the tap prompt.
// `isActive` tells the rest of the game that the battle has begun in this scene.
//
// How the battle ends the level is content's to bind: the level-end check of the crowd
// controller declares the victory once the battle is won (or was never fought), and
// `onBattleLost` is called once when every soldier has fallen while an opponent stands.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/PersistentCall.h"

class PlayerController;

class Ending : public fl::Behaviour {
  FL_TYPE(Ending, fl::Behaviour)
 public:
  // The final battle has begun in this scene.
  static inline bool isActive = false;

  std::vector<fl::PersistentCall> onBattleLost;

  void Awake() override { isActive = false; }
  void Start() override;
  void Update() override;

  static void ActivateEnding(fl::World& world);

  static void Reflect(fl::TypeBuilder<Ending>& t) {
    t.Field("onBattleLost", &Ending::onBattleLost);
  }

 private:
  fl::Ref<PlayerController> PC;
  bool lostCalled = false;
};

#pragma once
// The boss of a final battle: one opponent with a health bar, a strike every 150 frames that
// takes its damage from a soldier and flings it away, and real-time pace whatever the time scale.
// It wakes when the battle starts, chases the nearest standing battle soldier and, in contact,
// strikes until the soldier is down, then looks for the next.
#include "engine/core/Behaviour.h"
#include "game/combat/Opponent.h"

class BossController : public Opponent {
  FL_TYPE(BossController, Opponent)
 public:
  int maxHealth = 300;
  fl::Ref<fl::Transform> bar;  // the health bar; its first child carries the fill image

  static constexpr int kStrikeFrames = 150;
  static constexpr float kStrikeSeconds = 0.35f;  // a strike stays live this long (game time)

  BossController() : Opponent(300, 90, 50) {}

  void Start() override;
  void Update() override;
  void OnTriggerEnter(fl::Collider& other) override;

  void Activate() override;
  void Death() override;
  // Animation events: the moment of the strike, and its end.
  void Attack();
  void FinishedAttack() override;

  static void Reflect(fl::TypeBuilder<BossController>& t);

 private:
  void LookForTarget();
  void ShowHealth();
  fl::Routine Attacking() override;
  fl::Routine DisableWeapn();
  fl::Routine DelayedCHeck();
};

#pragma once
// An enemy soldier of the final battle. It stands still until the battle starts, then picks the
// nearest battle soldier, runs at it and, once in contact, strikes it every 45 frames. Its gear,
// health and damage are drawn at start-up from the level number and the difficulty coefficient.
// It keeps real-time pace when taps speed the game up: its animations slow by the same factor
// and its speed cap shrinks with it, while its blows are counted in frames.
#include "engine/core/Behaviour.h"
#include "game/combat/Opponent.h"

class EnemyController : public Opponent {
  FL_TYPE(EnemyController, Opponent)
 public:
  fl::Ref<fl::Transform> arm;  // holders of the weapon, helmet and shield variants
  fl::Ref<fl::Transform> head;
  fl::Ref<fl::Transform> body;
  fl::Ref<fl::Transform> shield;

  static constexpr int kBlowFrames = 45;

  EnemyController() : Opponent(60, 30, 10) {}

  void Start() override;
  void Update() override;
  void OnTriggerEnter(fl::Collider& other) override;

  void Activate() override;
  void Death() override;
  void FinishedAttack() override;
  // Animation event: the weapon goes back to rest 0.35 s later.
  void DisableWeapn();

  static void Reflect(fl::TypeBuilder<EnemyController>& t);

 private:
  void LookForTarget();
  fl::Routine UpdateTarget();
  fl::Routine Attacking() override;
  fl::Routine RestWeapon();
  void DeathSplatter(int m);

  int timeBetweenTaps = kBlowFrames;
  bool leaving = false;  // fell below the track and is on its way out
  std::string logLine;
};

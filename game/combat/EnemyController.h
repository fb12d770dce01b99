#pragma once
// An enemy soldier of the final battle. It stands still until the battle starts, then picks the
// nearest battle soldier, runs at it and, once in contact, strikes it every 45 frames. Its gear,
// health and damage are drawn at start-up from the level number and the difficulty coefficient.
// It keeps real-time pace when taps speed the game up: its animations slow by the same factor
// and its speed cap shrinks with it, while its blows are counted in frames.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"

class PlayerController;

class EnemyController : public fl::Behaviour {
  FL_TYPE(EnemyController, fl::Behaviour)
 public:
  fl::Ref<PlayerController> PC;
  bool isActive = false;
  fl::Ref<fl::GameObject> weapon;  // the weapon variant shown
  fl::Ref<fl::Transform> arm;      // holders of the weapon, helmet and shield variants
  fl::Ref<fl::Transform> head;
  fl::Ref<fl::Transform> body;
  fl::Ref<fl::Transform> shield;
  fl::Ref<fl::GameObject> target;
  bool isFighting = false;
  int damage = 30;
  int health = 60;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(fl::Collider& other) override;

  // Joins the battle.
  void Activate();
  void Death();
  // Animation event at the end of a blow.
  void FinishedAttack();
  // Animation event: the weapon goes back to rest 0.35 s later.
  void DisableWeapn();

  fl::Animator* animator() const { return a.get(); }
  static constexpr int kBlowFrames = 45;

  static void Reflect(fl::TypeBuilder<EnemyController>& t);

 private:
  void LookForTarget();
  void Engage(fl::GameObject& soldier);
  fl::Routine UpdateTarget();
  fl::Routine Attacking();
  fl::Routine RestWeapon();
  void DeathSplatter(int m);
  void Trigger(const std::string& name);
  fl::Rigidbody* rigidbody() const;

  fl::Ref<fl::Animator> a;
  fl::RoutineHandle attack;
  int timeBetweenTaps = kBlowFrames;
  bool leaving = false;  // fell below the track and is on its way out
  std::string logLine;
};

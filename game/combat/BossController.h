#pragma once
// The boss of a final battle: one opponent with a health bar, a strike every 150 frames that
// takes its damage from a soldier and flings it away, and real-time pace whatever the time scale.
// It wakes when the battle starts, chases the nearest standing battle soldier and, in contact,
// strikes until the soldier is down, then looks for the next.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"

class PlayerController;

class BossController : public fl::Behaviour {
  FL_TYPE(BossController, fl::Behaviour)
 public:
  fl::Ref<PlayerController> PC;
  bool isActive = false;
  int health = 300;
  int maxHealth = 300;
  fl::Ref<fl::GameObject> weapon;  // the hit volume: live while it strikes, at rest otherwise
  fl::Ref<fl::GameObject> target;
  bool isFighting = false;
  fl::Ref<fl::Transform> bar;  // the health bar; its first child carries the fill image
  int damage = 90;

  static constexpr int kStrikeFrames = 150;
  static constexpr float kStrikeSeconds = 0.35f;  // a strike stays live this long (game time)

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnTriggerEnter(fl::Collider& other) override;

  void Activate();
  void Death();
  // Animation events: the moment of the strike, and its end.
  void Attack();
  void FinishedAttack();

  fl::Animator* animator() const { return a.get(); }

  static void Reflect(fl::TypeBuilder<BossController>& t);

 private:
  void LookForTarget();
  void Engage(fl::GameObject& soldier);
  void ShowHealth();
  fl::Routine Attacking();
  fl::Routine DisableWeapn();
  fl::Routine DelayedCHeck();
  void Trigger(const std::string& name);
  fl::Rigidbody* rigidbody() const;

  fl::Ref<fl::Animator> a;
  fl::RoutineHandle attacking;
};

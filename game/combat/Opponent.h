#pragma once
// What the two kinds of opponent in the final battle, the enemy soldier and the boss, have in
// common: their place on the world's battlefield while enabled, the column's battle list they
// choose targets from, the target and whether they are engaged with it, health and damage, and the
// moves of a fight: run at the target, engage it (held still and heavier, striking at the kind's
// own cadence), lean on it, let it go. Both keep real-time pace when taps speed the game up.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/Column.h"

class Opponent : public fl::Behaviour {
  FL_TYPE(Opponent, fl::Behaviour)
 public:
  fl::Ref<Column> PC;
  bool isActive = false;
  fl::Ref<fl::GameObject> weapon;
  fl::Ref<fl::GameObject> target;
  bool isFighting = false;
  int damage;
  int health;

  // Joins the battle.
  virtual void Activate() = 0;
  virtual void Death() = 0;
  // Animation event at the end of a strike.
  virtual void FinishedAttack() = 0;
  // Takes `blow` off the health; true when that killed it (it has died then). One already dead
  // is left as it is, and the blow kills nothing.
  bool Hit(int blow);

  fl::Animator* animator() const { return a.get(); }

  // On the world's battlefield while enabled.
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(fl::TypeBuilder<Opponent>& t);

 protected:
  // `mass`: what its body weighs while it fights.
  Opponent(int health, int damage, float mass) : damage(damage), health(health), mass_(mass) {}

  // The strikes of an engagement, until it ends.
  virtual fl::Routine Attacking() = 0;

  void Trigger(const std::string& name);
  fl::Rigidbody* rigidbody() const;
  // Animations slowed by the time scale, so the opponent keeps real-time pace.
  void KeepRealTimePace();
  // The battle soldier nearest to it that is choosable past `skipMask`, or none.
  fl::GameObject* NearestSoldier(int skipMask) const;
  // Runs at `soldier`, engaged no more.
  void Chase(fl::GameObject& soldier);
  // Engages `soldier` where it stands and starts striking. Soldiers only: a finish slot shares
  // the battle soldiers' layer.
  void Engage(fl::GameObject& soldier);
  // One frame of running along `n` (a unit vector), picking up speed below `speedCap`.
  void Run(fl::Rigidbody& b, const fl::Vector3& n, float speedCap, float acceleration, float dt);
  // One frame of leaning on the engaged target along `n`.
  void Lean(fl::Rigidbody& b, const fl::Vector3& n);
  // Stops fighting and runs after the target again.
  void LetGo();
  // A dead or knocked-down target is given up.
  void DropFallenTarget();

  fl::Ref<fl::Animator> a;
  const float mass_;

 private:
  fl::RoutineHandle attacking_;
};

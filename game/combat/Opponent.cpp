#include "game/combat/Opponent.h"

#include "engine/core/World.h"
#include "game/base/GameLayers.h"
#include "game/combat/Battlefield.h"
#include "game/combat/CombatRules.h"
#include "game/combat/SoldierController.h"

FL_DEFINE_TYPE(Opponent)

using fl::Vector3;

namespace {
const std::string kRun = "Run";
}

void Opponent::Reflect(fl::TypeBuilder<Opponent>& t) {
  t.Field("PC", &Opponent::PC)
      .Field("isActive", &Opponent::isActive)
      .Field("weapon", &Opponent::weapon)
      .Field("target", &Opponent::target)
      .Field("isFighting", &Opponent::isFighting)
      .Field("damage", &Opponent::damage)
      .Field("health", &Opponent::health)
      .Operation("Activate", &Opponent::Activate)
      .Operation("Death", &Opponent::Death)
      .Operation("FinishedAttack", &Opponent::FinishedAttack);
}

void Opponent::OnEnable() {
  Battlefield::Of(gameObject().world()).Join(*this);
}

void Opponent::OnDisable() {
  Battlefield::Of(gameObject().world()).Leave(*this);
}

bool Opponent::Hit(int blow) {
  // One already dead takes no more: its death has run once, whoever strikes next.
  if (health <= 0) return false;
  health -= blow;
  if (health > 0) return false;
  Death();
  return true;
}

void Opponent::Trigger(const std::string& name) {
  if (a) a->SetTrigger(name);
}

fl::Rigidbody* Opponent::rigidbody() const {
  return GetComponent<fl::Rigidbody>();
}

void Opponent::KeepRealTimePace() {
  if (a) a->speed = 1 / (fl::Time::timeScale + 0.01f);
}

fl::GameObject* Opponent::NearestSoldier(int skipMask) const {
  return PC ? CombatRules::Nearest(PC->battleSoldiers, transform().position(), skipMask) : nullptr;
}

void Opponent::Chase(fl::GameObject& soldier) {
  target = &soldier;
  Trigger(kRun);
  if (fl::Rigidbody* b = rigidbody()) b->isKinematic = false;
  isFighting = false;
}

void Opponent::Engage(fl::GameObject& soldier) {
  if (!soldier.GetComponent<SoldierController>()) return;
  target = &soldier;
  isFighting = true;
  if (fl::Rigidbody* b = rigidbody()) {
    b->mass = mass_;
    b->velocity = Vector3(0);
    b->isKinematic = true;
  }
  StopCoroutine(attacking_);
  attacking_ = StartCoroutine(Attacking());
}

void Opponent::Run(fl::Rigidbody& b, const Vector3& n, float speedCap, float acceleration,
                   float dt) {
  if (glm::length(b.velocity) < speedCap) b.velocity += Vector3(n.x, 0, n.z) * acceleration * dt;
  b.angularVelocity = Vector3(0);
}

void Opponent::Lean(fl::Rigidbody& b, const Vector3& n) {
  b.AddForce(Vector3(n.x, 0, n.z) * 3.0f);
  b.angularVelocity = Vector3(0);
}

void Opponent::LetGo() {
  isFighting = false;
  if (fl::Rigidbody* b = rigidbody()) {
    b->mass = mass_;
    b->isKinematic = false;
  }
  Trigger(kRun);
}

void Opponent::DropFallenTarget() {
  const GameLayers& layers = GameLayers::Get();
  if (target && (target->layer == layers.dead || target->layer == layers.knockedDown)) {
    isFighting = false;
    target = nullptr;
  }
}

// A soldier in the final battle: entering it at the ending zone, choosing targets (the boss
// when there is one, else the nearest enemy), closing in, blows and shots at cadences that the
// player's taps speed up, being knocked down by the boss and getting up, and dying in combat.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/Column.h"
#include "game/base/GameLayers.h"
#include "game/combat/Arrow.h"
#include "game/combat/Battlefield.h"
#include "game/combat/BossController.h"
#include "game/combat/CombatRules.h"
#include "game/combat/Ending.h"
#include "game/combat/EnemyController.h"
#include "game/combat/SoldierController.h"

using fl::Vector3;
namespace math = fl::math;
using C = fl::RigidbodyConstraints;

namespace {
const std::string kIdle = "Idle", kRun = "Run", kAttack = "Attack", kShoot = "Shoot",
                  kDeath = "Death", kUp = "Up";
constexpr float kSpeedCap = 4;
constexpr float kArcherRange = 5;
constexpr float kArcherBreakOff = 5.5f;
constexpr float kSwordReach = 0.9f;
constexpr float kSwordBreakOff = 1;
constexpr float kSwordsmanMass = 10;
constexpr float kArcherMass = 5;

Vector3 Level(const Vector3& v) {
  return {v.x, 0, v.z};
}
}  // namespace

void SoldierController::Trigger(const std::string& name) {
  if (a) a->SetTrigger(name);
}

fl::Rigidbody* SoldierController::body() const {
  return GetComponent<fl::Rigidbody>();
}

int SoldierController::blowInterval() const {
  return CombatRules::FramesAt(float(timeBetweenTaps), fl::Time::timeScale);
}

int SoldierController::shotInterval() const {
  return CombatRules::FramesAt(float(timeBetweenTaps) * 1.5f, fl::Time::timeScale);
}

// --- entering the battle -----------------------------------------------------------------------

void SoldierController::TouchEndingZone(fl::Collider&) {
  if (gameObject().layer != GameLayers::Get().unit) return;
  EnterBattle();
}

void SoldierController::EnterBattle() {
  FindTarget();
  if (PC) PC->RemoveSoldier(&gameObject(), true);
  gameObject().layer = GameLayers::Get().battleSoldier;
  fl::Rigidbody* b = body();
  if (b) b->isKinematic = false;
  battleMode = true;
  // Nothing else puts a soldier in the battle list: it takes its own place there.
  if (PC && std::find(PC->battleSoldiers.begin(), PC->battleSoldiers.end(), &gameObject()) ==
                PC->battleSoldiers.end())
    PC->battleSoldiers.push_back(&gameObject());
  const Vector3 onSphere = fl::Random::OnUnitSphere();
  rnd = {onSphere.x, 0, onSphere.z};
  if (b) b->mass = isArcher ? kArcherMass : kSwordsmanMass;
  // Without an opponent there is no way to go: the soldier stays where it came in, idle.
  if (!target) Trigger(kIdle);
  if (b && target) {
    const Vector3 d = CombatRules::Normalised(target->transform().position() + rnd * 2.0f -
                                              transform().position());
    b->velocity = Vector3(d.x, 0, d.z) * 5.0f;
  }
  if (!Ending::isActive) Ending::ActivateEnding(gameObject().world());
  health = 100 + 5 * headLvl + 5 * shieldLvl + 10 * bodyLvl;
  damage = isArcher ? 5 + 5 * bowLvl : 10 + 5 * swordLvl;
}

// --- targets -----------------------------------------------------------------------------------

void SoldierController::FindTarget() {
  const GameLayers& layers = GameLayers::Get();
  const Battlefield& field = Battlefield::Of(gameObject().world());
  if (BossController* b = field.boss()) {
    if (b->gameObject().layer != layers.dead) {
      target = &b->gameObject();
      boss = &b->gameObject();
    } else if (health > 0) {
      Trigger(kIdle);
      StopCoroutine(attack);
    }
    return;
  }
  if (field.enemies().empty()) return;
  const int skip = GameLayers::Mask(layers.knockedDown) | GameLayers::Mask(layers.dead);
  fl::GameObject* nearest = CombatRules::Nearest(field.enemies(), transform().position(), skip);
  if (nearest && health > 0) {
    if (target && CombatRules::Choosable(*target, skip)) return;
    target = nearest;
    Trigger(kRun);
    if (fl::Rigidbody* b = body()) b->isKinematic = false;
    almostShooting = isFighting = false;
  } else if (!nearest && health > 0) {
    Trigger(kIdle);
    StopCoroutine(attack);
  }
}

// --- every frame in the battle -----------------------------------------------------------------

void SoldierController::BattleStep() {
  const GameLayers& layers = GameLayers::Get();
  if (!target) {
    FindTarget();
    return;
  }
  if (target->layer == layers.dead) {
    target = nullptr;
    FindTarget();
    return;
  }
  const float dt = fl::Time::deltaTime;
  fl::Transform& t = transform();
  const Vector3 at = t.position();
  const Vector3 goal = target->transform().position();
  const float dist = glm::distance(goal, at);
  const float c = math::Clamp(dist * 0.5f, 1, 3);
  const Vector3 aim = goal + rnd * (c - 1);
  CombatRules::TurnToward(t, aim - at, dt);
  fl::Rigidbody* b = body();
  if (!b) return;
  auto approach = [&] {
    const Vector3 n = CombatRules::Normalised(aim - at);
    if (glm::length(b->velocity) < kSpeedCap) b->velocity += Level(n) * 3.0f * dt;
  };

  if (isArcher) {
    if (dist < kArcherRange && !isFighting) {
      if (!almostShooting) StartCoroutine(DelayedStartShooting());
    } else if (dist > kArcherBreakOff && isFighting) {
      almostShooting = isFighting = false;
      b->mass = kArcherMass;
    }
    if (isFighting) {
      b->velocity *= 0.5f;
      b->angularVelocity = Vector3(0);
      return;
    }
    b->angularVelocity = Vector3(0);
    approach();
    return;
  }
  if (!isFighting) {
    approach();
    b->angularVelocity = Vector3(0);
    if (target && dist < kSwordReach) Engage(target.get());
    return;
  }
  const Vector3 n = CombatRules::Normalised(goal - at);
  b->AddForce(Level(n) * 3.0f);
  b->angularVelocity = Vector3(0);
  if (dist > kSwordBreakOff && isFighting && health > 0) {
    isFighting = false;
    b->mass = kSwordsmanMass;
    Trigger(kRun);
  }
}

void SoldierController::Engage(fl::GameObject* opponent) {
  target = opponent;
  isFighting = true;
  if (fl::Rigidbody* b = body()) {
    b->mass = 1;
    b->velocity = Vector3(0);
  }
  StopCoroutine(attack);
  attack = StartCoroutine(Attacking());
}

void SoldierController::TouchOpponent(fl::Collider& other) {
  // Only a fighter engages, and only an opponent: a hole in the track shares the enemies' layer.
  if (!battleMode || isFighting) return;
  fl::GameObject& opponent = CombatRules::Touched(other);
  if (!opponent.GetComponent<Opponent>()) return;
  Engage(&opponent);
}

// --- blows and shots -----------------------------------------------------------------------------

// One blow at `opponent`; true when it killed it.
bool SoldierController::StrikeAt(fl::GameObject* opponent) {
  auto* o = opponent->GetComponent<Opponent>();
  return o && o->Hit(damage);
}

fl::Routine SoldierController::Attacking() {
  while (isFighting && health > 0) {
    if (fl::GameObject* opponent = target.get()) {
      Trigger(kAttack);
      if (PC) PC->PlaySound(PC->hitClip, 0.8f, 1, false);
      if (StrikeAt(opponent)) {
        almostShooting = isFighting = false;
        target = nullptr;
        FindTarget();
      }
    }
    for (int waited = 0; waited < blowInterval(); ++waited)
      co_await fl::NextFrame();
  }
}

fl::Routine SoldierController::DelayedStartShooting() {
  almostShooting = true;
  co_await fl::Seconds(0.33f);
  isFighting = true;
  StopCoroutine(shoot);
  shoot = StartCoroutine(Shooting());
  if (fl::Rigidbody* b = body()) b->mass = 1;
}

fl::Routine SoldierController::Shooting() {
  const fl::Ref<fl::GameObject> aimedAt = target;
  while (isFighting && target == aimedAt && health > 0) {
    if (target) Trigger(kShoot);
    for (int waited = 0; waited < shotInterval(); ++waited)
      co_await fl::NextFrame();
  }
}

void SoldierController::Shoot() {
  if (!arrow || !bowHolder) return;
  const size_t bows = bowHolder->childCount();
  const fl::Quaternion aim = bowLvl >= 0 && size_t(bowLvl) < bows
                                 ? bowHolder->GetChild(size_t(bowLvl))->rotation()
                                 : bowHolder->rotation();
  fl::GameObject* shot = fl::Instantiate(*arrow, bowHolder->position(), aim);
  if (PC) PC->PlaySound(PC->arrowClip, 0.6f, 1, false);
  if (auto* flight = shot->GetComponent<Arrow>()) {
    flight->target = target;
    flight->damage = damage;
    flight->SC = this;
  }
}

// --- the boss's strikes, knock-downs and getting up ----------------------------------------------

void SoldierController::TouchBossStrike(fl::Collider& other) {
  const GameLayers& layers = GameLayers::Get();
  const int layer = gameObject().layer;
  if (layer == layers.dead || layer == layers.knockedDown) return;
  fl::Transform* top = other.transform().root();
  auto* striker = top ? top->gameObject().GetComponent<BossController>() : nullptr;
  if (!striker) return;
  const int blow = striker->damage;
  fl::Rigidbody* b = body();
  if (b) {
    b->constraints = C::FreezeRotation;
    b->mass = 1;
    b->useGravity = true;
    const Vector3 away =
        CombatRules::Normalised(transform().position() - other.transform().position());
    b->velocity = 5.0f * (away - transform().forward() + Vector3(0, 1, 0) * 1.5f);
  }
  if (auto* own = GetComponent<fl::Collider>()) own->material.reset();
  isActive = isFighting = almostShooting = false;
  if (PC) PC->PlaySound(PC->hitClip, 1, 0.6f, false);  // the boss's heavier blow
  health -= blow;
  if (health < 1) {
    LeaveBattleList();
    gameObject().layer = layers.dead;
    DeathSplatter(2, true);
  } else {
    gameObject().layer = layers.knockedDown;
    Trigger(kDeath);
  }
}

void SoldierController::OnCollisionEnter(fl::Collision& collision) {
  const GameLayers& layers = GameLayers::Get();
  if (collision.gameObject().layer != layers.ground || gameObject().layer != layers.knockedDown)
    return;
  // One getting-up per landing, however often the soldier bounces before it is up.
  if (gameObject().world().routines().IsRunning(gettingUp)) return;
  if (fl::Rigidbody* b = body())
    b->constraints = C::FreezePositionY | C::FreezeRotationX | C::FreezeRotationZ;
  gettingUp = StartCoroutine(DelayedActivation());
}

fl::Routine SoldierController::DelayedActivation() {
  co_await fl::Seconds(0.5f);
  if (fl::Rigidbody* b = body()) {
    b->mass = kSwordsmanMass;
    b->useGravity = false;
  }
  if (auto* own = GetComponent<fl::Collider>()) own->material = noFriction;
  gameObject().layer = GameLayers::Get().battleSoldier;
  Trigger(kUp);
  fl::Log::Info("gettingUp");
}

void SoldierController::GetUp() {
  if (health <= 0) return;
  isFighting = almostShooting = false;
  isActive = true;
  Trigger(kRun);
}

// --- death in combat -----------------------------------------------------------------------------

void SoldierController::Death() {
  if (a) {
    a->ResetTrigger(kRun);
    a->ResetTrigger(kIdle);
    a->ResetTrigger(kAttack);
  }
  LeaveBattleList();
  gameObject().layer = GameLayers::Get().dead;
  StopCoroutine(attack);
  isFighting = isActive = almostShooting = false;
  DeathSplatter(2, true);
}

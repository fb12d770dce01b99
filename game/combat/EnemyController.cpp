#include "game/combat/EnemyController.h"

#include "engine/core/CurrentWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/base/GameLayers.h"
#include "game/base/SceneState.h"
#include "game/combat/CombatRules.h"
#include "game/combat/SoldierController.h"

FL_DEFINE_TYPE(EnemyController)

using fl::Vector3;
namespace math = fl::math;

namespace {
const std::string kIdle = "Idle", kRun = "Run", kAttack = "Attack";
constexpr float kFallOutHeight = -1;
constexpr float kBreakOff = 1;
constexpr float kLeaveAfterBlow = 1.5f;
constexpr float kRestWeaponSeconds = 0.35f;

// A variant drawn from the first `k` children of `holder` (fewer if it has fewer), shown alone.
int ShowDrawn(fl::Transform* holder, int k) {
  if (!holder) return 0;
  const int drawn = fl::Random::Range(0, std::min(k, int(holder->childCount())));
  for (size_t i = 0; i < holder->childCount(); ++i)
    holder->GetChild(i)->gameObject().SetActive(int(i) == drawn);
  return drawn;
}
}  // namespace

void EnemyController::Reflect(fl::TypeBuilder<EnemyController>& t) {
  t.Field("arm", &EnemyController::arm)
      .Field("head", &EnemyController::head)
      .Field("body", &EnemyController::body)
      .Field("shield", &EnemyController::shield)
      .Operation("DisableWeapn", &EnemyController::DisableWeapn);
}

// --- start-up ------------------------------------------------------------------------------------

void EnemyController::Start() {
  // Every three levels one more variant of each piece may come up.
  const int k = math::CeilToInt(float(SceneState::level) / 3.0f);
  const int w = ShowDrawn(arm.get(), k);
  if (arm && size_t(w) < arm->childCount()) weapon = &arm->GetChild(size_t(w))->gameObject();
  const int h = ShowDrawn(head.get(), k);
  const int s = ShowDrawn(shield.get(), k);
  health = 100 + 5 * (s + h);
  damage = math::RoundToInt(SceneState::inARowK * float(10 + 5 * w));
  PC = fl::FindObjectOfType<Column>();
  a = GetComponent<fl::Animator>();
  if (a) {
    const Vector3 p = transform().position();
    a->SetFloat("offset", math::Repeat(p.x * 0.43f + p.z * 0.29f, 1));
  }
  if (fl::Rigidbody* b = rigidbody()) b->isKinematic = false;
}

// --- targets -------------------------------------------------------------------------------------

void EnemyController::Activate() {
  isActive = true;
  LookForTarget();
  StartCoroutine(UpdateTarget());
}

void EnemyController::LookForTarget() {
  const GameLayers& layers = GameLayers::Get();
  const int skip = GameLayers::Mask(layers.knockedDown) | GameLayers::Mask(layers.dead);
  fl::GameObject* chosen = NearestSoldier(skip);
  // The line is built in a buffer the enemy keeps, so a search every second costs no memory.
  logLine.assign(gameObject().name).append(" ").append(chosen ? chosen->name : std::string_view());
  fl::Log::Info(logLine);
  if (chosen && health > 0) {
    if (target && isFighting && CombatRules::Choosable(*target, skip)) return;
    Chase(*chosen);
  } else if (!chosen && health > 0) {
    Trigger(kIdle);
  }
}

fl::Routine EnemyController::UpdateTarget() {
  while (isActive) {
    co_await fl::Seconds(1);
    if (!isFighting) LookForTarget();
  }
}

// --- every frame ---------------------------------------------------------------------------------

void EnemyController::Update() {
  KeepRealTimePace();
  fl::Transform& t = transform();
  if (t.position().y < kFallOutHeight) {
    if (!leaving) fl::Destroy(&gameObject(), 1);
    leaving = true;
    isActive = false;
    return;
  }
  if (!isActive) return;
  const GameLayers& layers = GameLayers::Get();
  if (!target) {
    isFighting = false;
    LookForTarget();
    return;
  }
  if (target->layer == layers.dead) {
    isFighting = false;
    target = nullptr;
    LookForTarget();
    return;
  }
  const float dt = fl::Time::deltaTime;
  const Vector3 toTarget = target->transform().position() - t.position();
  const float dist = glm::length(toTarget);
  CombatRules::TurnToward(t, toTarget, dt);
  fl::Rigidbody* b = rigidbody();
  if (!b) return;
  const Vector3 n = CombatRules::Normalised(toTarget);
  if (!isFighting) {
    // A target that already stands in reach (the next one after a kill, often) touches the enemy
    // no more: it is engaged where it stands.
    if (dist <= kBreakOff && target->layer == layers.battleSoldier) {
      Engage(*target);
      return;
    }
    // The cap shrinks as the game speeds up, so an enemy keeps its real-time pace.
    Run(*b, n, 4 / (fl::Time::timeScale + 0.01f), 3, dt);
    return;
  }
  Lean(*b, n);
  if (dist > kBreakOff && isFighting && health > 0) {
    isFighting = false;
    b->mass = mass_;
    Trigger(kRun);
  }
}

// --- blows ---------------------------------------------------------------------------------------

void EnemyController::OnTriggerEnter(fl::Collider& other) {
  if (other.gameObject().layer != GameLayers::Get().battleSoldier || isFighting || !isActive)
    return;
  Engage(CombatRules::Touched(other));
}

fl::Routine EnemyController::Attacking() {
  while (isFighting) {
    if (fl::GameObject* opponent = target.get()) {
      Trigger(kAttack);
      auto* soldier = opponent->GetComponent<SoldierController>();
      if (soldier && soldier->health > 0) {
        if (PC) PC->PlaySound(PC->hitClip, 0.7f, 0.85f, false);
        soldier->health -= damage;
        if (soldier->health <= 0) {
          soldier->Death();
          target = nullptr;
          isFighting = false;
          LookForTarget();
        }
      }
    }
    // Counted in frames: taps that speed the game up do not hurry an enemy's blows.
    for (int waited = 0; waited < timeBetweenTaps && isFighting; ++waited)
      co_await fl::NextFrame();
  }
}

void EnemyController::FinishedAttack() {
  if (target && isFighting && health > 0 &&
      glm::distance(target->transform().position(), transform().position()) > kLeaveAfterBlow)
    LetGo();
  DropFallenTarget();
  LookForTarget();
}

void EnemyController::DisableWeapn() {
  StartCoroutine(RestWeapon());
}

fl::Routine EnemyController::RestWeapon() {
  co_await fl::Seconds(kRestWeaponSeconds);
  if (weapon) weapon->layer = GameLayers::Get().weaponAtRest;
}

// --- death ---------------------------------------------------------------------------------------

void EnemyController::Death() {
  gameObject().layer = GameLayers::Get().dead;
  isFighting = isActive = false;
  DeathSplatter(2);
}

void EnemyController::DeathSplatter(int m) {
  CombatRules::BreakOff(arm.get());
  CombatRules::BreakOff(head.get());
  CombatRules::BreakOff(shield.get());
  if (PC) PC->PlayDeathEnemyPS(transform().position(), m);
  fl::Destroy(&gameObject());
}

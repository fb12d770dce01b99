#include "game/combat/BossController.h"

#include "engine/core/Camera.h"
#include "engine/core/CurrentWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/base/GameLayers.h"
#include "game/combat/CombatRules.h"

FL_DEFINE_TYPE(BossController)

using fl::Vector3;
namespace math = fl::math;

namespace {
const std::string kIdle = "Idle", kRun = "Run", kAttack = "Attack", kDeath = "Death";
constexpr float kLeaveAfterStrike = 1.5f;
constexpr float kRecheckSeconds = 1.5f;
}  // namespace

void BossController::Reflect(fl::TypeBuilder<BossController>& t) {
  t.Field("maxHealth", &BossController::maxHealth)
      .Field("bar", &BossController::bar)
      .Operation("Attack", &BossController::Attack);
}

// --- start-up ------------------------------------------------------------------------------------

void BossController::Start() {
  // The boss fights on its own, not as a part of the level that placed it.
  transform().SetParent(nullptr, true);
  maxHealth = health;
  PC = fl::FindObjectOfType<Column>();
  a = GetComponent<fl::Animator>();
}

// --- targets -------------------------------------------------------------------------------------

void BossController::Activate() {
  LookForTarget();
}

void BossController::LookForTarget() {
  isActive = true;
  const GameLayers& layers = GameLayers::Get();
  fl::GameObject* chosen = NearestSoldier(GameLayers::Mask(layers.knockedDown));
  if (!chosen) {
    Trigger(kIdle);
    return;
  }
  const int gone = GameLayers::Mask(layers.knockedDown) | GameLayers::Mask(layers.dead);
  if (target && CombatRules::Choosable(*target, gone)) return;
  Chase(*chosen);
}

// --- every frame ---------------------------------------------------------------------------------

void BossController::ShowHealth() {
  if (!bar) return;
  if (fl::Camera* cam = fl::Camera::main()) {
    const Vector3 fromCamera = bar->position() - cam->transform().position();
    if (glm::dot(fromCamera, fromCamera) > 1e-12f) bar->SetRotation(math::LookRotation(fromCamera));
  }
  if (bar->childCount() == 0) return;
  if (auto* fill = bar->GetChild(0)->gameObject().GetComponent<fl::Image>())
    fill->fillAmount = maxHealth > 0 ? math::Clamp01(float(health) / float(maxHealth)) : 0;
}

void BossController::Update() {
  ShowHealth();
  // A dead boss plays its death at the speed its death set, until its behaviour is gone.
  if (gameObject().layer != GameLayers::Get().dead) KeepRealTimePace();
  if (!isActive || !target) return;
  const float dt = fl::Time::deltaTime;
  fl::Transform& t = transform();
  const Vector3 toTarget = target->transform().position() - t.position();
  CombatRules::TurnToward(t, toTarget, dt);
  fl::Rigidbody* b = rigidbody();
  if (!b) return;
  const Vector3 n = CombatRules::Normalised(toTarget);
  if (isFighting) {
    Lean(*b, n);
    return;
  }
  const GameLayers& layers = GameLayers::Get();
  if (target->layer == layers.dead) StartCoroutine(DelayedCHeck());
  // A target that already stands in reach (the next one after a strike, often) touches the boss
  // no more: it is engaged where it stands.
  if (target->layer == layers.battleSoldier && glm::length(toTarget) <= kLeaveAfterStrike) {
    Engage(*target);
    return;
  }
  Run(*b, n, 4, 4, dt);
}

// --- strikes -------------------------------------------------------------------------------------

void BossController::OnTriggerEnter(fl::Collider& other) {
  if (other.gameObject().layer != GameLayers::Get().battleSoldier || isFighting || !target) return;
  Engage(CombatRules::Touched(other));
}

fl::Routine BossController::Attacking() {
  while (isFighting) {
    Trigger(kAttack);
    // Counted in frames: the boss keeps its real-time pace whatever the taps do.
    for (int waited = 0; waited < kStrikeFrames && isFighting; ++waited)
      co_await fl::NextFrame();
  }
}

void BossController::Attack() {
  if (weapon) weapon->layer = GameLayers::Get().bossStrike;
  StartCoroutine(DisableWeapn());
}

fl::Routine BossController::DisableWeapn() {
  co_await fl::Seconds(kStrikeSeconds);
  if (weapon) weapon->layer = GameLayers::Get().weaponAtRest;
}

void BossController::FinishedAttack() {
  if (!target) {
    isFighting = false;
    LookForTarget();
    return;
  }
  if (glm::distance(target->transform().position(), transform().position()) > kLeaveAfterStrike &&
      isFighting && isActive && gameObject().layer != GameLayers::Get().dead)
    LetGo();
  DropFallenTarget();
  LookForTarget();
}

fl::Routine BossController::DelayedCHeck() {
  co_await fl::Seconds(kRecheckSeconds);
  if (target && target->layer == GameLayers::Get().dead) {
    isFighting = false;
    target = nullptr;
    LookForTarget();
  }
}

// --- death ---------------------------------------------------------------------------------------

void BossController::Death() {
  gameObject().layer = GameLayers::Get().dead;
  // A blow asked for this frame would otherwise play out on a body whose behaviour has gone.
  if (a) {
    a->ResetTrigger(kAttack);
    a->ResetTrigger(kRun);
    a->ResetTrigger(kIdle);
  }
  Trigger(kDeath);
  if (PC) PC->PlaySound(PC->bossDownClip, 1, 1, false);
  if (a) a->speed = 1;
  isFighting = isActive = false;
  if (fl::Rigidbody* b = rigidbody()) b->isKinematic = true;
  std::vector<fl::Collider*> shapes;
  gameObject().GetComponents(shapes);
  for (fl::Collider* shape : shapes)
    shape->SetEnabled(false);
  // The body stays and plays its death; from the end of this frame the scene holds no boss.
  fl::Destroy(this);
}

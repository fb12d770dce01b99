#include "game/combat/SoldierController.h"

#include <algorithm>

#include "engine/core/CurrentWorld.h"
#include "engine/core/Log.h"
#include "engine/device/Haptics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/base/Column.h"
#include "game/base/GameLayers.h"
#include "game/base/LayerRules.h"
#include "game/base/SceneState.h"
#include "game/combat/CombatRules.h"

FL_DEFINE_TYPE(SoldierController)

using fl::Vector3;
namespace math = fl::math;

namespace {
const std::string kIdle = "Idle", kRun = "Run", kBridge = "Bridge";
constexpr float kFallOutHeight = -1;
constexpr float kBridgeRay = 2;      // from one unit above the feet to one below
constexpr float kLyingDone = 0.05f;  // never reached: the lying point is above the slot
}  // namespace

void SoldierController::Reflect(fl::TypeBuilder<SoldierController>& t) {
  t.Field("PC", &SoldierController::PC)
      .Field("isActive", &SoldierController::isActive)
      .Field("health", &SoldierController::health)
      .Field("damage", &SoldierController::damage)
      .Field("shieldHolder", &SoldierController::shieldHolder)
      .Field("swordHolder", &SoldierController::swordHolder)
      .Field("headHolder", &SoldierController::headHolder)
      .Field("bodyHolder", &SoldierController::bodyHolder)
      .Field("bowHolder", &SoldierController::bowHolder)
      .Field("backHolder", &SoldierController::backHolder)
      .Field("noFriction", &SoldierController::noFriction)
      .Field("shieldLvl", &SoldierController::shieldLvl)
      .Field("swordLvl", &SoldierController::swordLvl)
      .Field("headLvl", &SoldierController::headLvl)
      .Field("bodyLvl", &SoldierController::bodyLvl)
      .Field("bowLvl", &SoldierController::bowLvl)
      .Field("battleMode", &SoldierController::battleMode)
      .Field("target", &SoldierController::target)
      .Field("isFighting", &SoldierController::isFighting)
      .Field("arrow", &SoldierController::arrow)
      .Field("timeBetweenTaps", &SoldierController::timeBetweenTaps)
      .Field("coinHolder", &SoldierController::coinHolder)
      .Operation("UpdateGear", &SoldierController::UpdateGear)
      .Operation("StartRunning", &SoldierController::StartRunning)
      .Operation("FindTarget", &SoldierController::FindTarget)
      .Operation("Death", &SoldierController::Death)
      .Operation("Shoot", &SoldierController::Shoot)
      .Operation("GetUp", &SoldierController::GetUp)
      .Operation("Coin", &SoldierController::Coin);
}

// --- start-up and every frame ------------------------------------------------------------------

void SoldierController::Start() {
  inAnim = false;
  // A soldier placed in a mirrored chunk is turned back, unless its parent is meant to mirror it.
  fl::Transform* parent = transform().parent();
  if (transform().lossyScale().x < 0 &&
      !(parent && parent->gameObject().layer == GameLayers::Get().mirrorParent))
    transform().localScale.x = -transform().localScale.x;
  PC = fl::FindObjectOfType<Column>();
  a = GetComponent<fl::Animator>();
  if (a) {
    // Where the idle and run cycles start, from where the soldier stands: a crowd that runs in
    // step looks like one figure repeated.
    const Vector3 p = transform().position();
    a->SetFloat("offset", math::Repeat(p.x * 0.37f + p.z * 0.61f, 1));
  }
}

void SoldierController::Update() {
  const GameLayers& layers = GameLayers::Get();
  if (transform().position().y < kFallOutHeight && gameObject().layer != layers.dead) FallOff();
  if (isBridge) {
    if (!isActive) return;
    CheckBridge();
  }
  if (!isActive) return;
  if (!SceneState::levelActive && health > 0) {
    if (fl::Rigidbody* b = body()) b->isKinematic = true;
    Trigger(kIdle);
    return;
  }
  if (battleMode) {
    BattleStep();
    return;
  }
  if (gameObject().layer == layers.unit) {
    Vector3 p = transform().position();
    if (p.y != kFootHeight) transform().SetPosition({p.x, kFootHeight, p.z});
  }
}

void SoldierController::FallOff() {
  LeaveBattleList();
  if (GetComponent<Column>()) {
    transform().SetPosition({0, 0, -100});
  } else if (!leaving) {
    fl::Destroy(&gameObject(), 1);
    leaving = true;
  }
  isActive = false;
  gameObject().layer = GameLayers::Get().dead;
}

void SoldierController::LeaveBattleList() {
  if (!PC) return;
  fl::GameObject* self = &gameObject();
  std::erase_if(PC->battleSoldiers, [self](const fl::Ref<fl::GameObject>& s) { return s == self; });
}

// --- bridges ----------------------------------------------------------------------------------

void SoldierController::CheckBridge() {
  const GameLayers& layers = GameLayers::Get();
  fl::Transform& t = transform();
  const int mask = GameLayers::Mask(layers.ground) | GameLayers::Mask(layers.freeBridgeSlot) |
                   GameLayers::Mask(layers.takenBridgeSlot);
  const auto hit = fl::Physics::Raycast(t.position() + Vector3(0, 1, 0), -t.up(), kBridgeRay, mask);
  fl::Rigidbody* b = body();
  if (!hit) {
    // A gap: the soldier drops through it and breaks apart.
    if (b) {
      b->useGravity = true;
      b->isKinematic = false;
      b->velocity = Vector3(0, 0, 1) * 4.0f;
      b->constraints =
          fl::RigidbodyConstraints::FreezeRotationX | fl::RigidbodyConstraints::FreezeRotationZ;
    }
    LeaveBattleList();
    if (PC) PC->RemoveSoldier(&gameObject(), false);
    isActive = false;
    DeathSplatter(1, false);
    fl::Log::Info("falling");
    return;
  }
  fl::GameObject& slot =
      hit->transform ? hit->transform->gameObject() : hit->collider->gameObject();
  if (slot.layer == layers.freeBridgeSlot && gameObject().layer != layers.lyingSoldier) {
    if (b) {
      b->useGravity = false;
      b->constraints = fl::RigidbodyConstraints::FreezeRotation;
      b->isKinematic = true;
    }
    Trigger(kBridge);
    gameObject().layer = layers.lyingSoldier;
    slot.layer = layers.takenBridgeSlot;
    LeaveBattleList();
    if (PC) PC->RemoveSoldier(&gameObject(), false);
    isActive = false;
    StartCoroutine(LyingDown(&slot.transform()));
  }
}

fl::Routine SoldierController::LyingDown(fl::Ref<fl::Transform> bridge) {
  const Vector3 up(0, 1, 0), forward(0, 0, 1);
  const Vector3 relativePos = transform().position().x <= (bridge ? bridge->position().x : 0)
                                  ? Vector3(1, 0, 0)
                                  : Vector3(-1, 0, 0);
  float speedCrawl = 0.1f;
  while (bridge && glm::distance(transform().position(), bridge->position()) > kLyingDone) {
    const float dt = fl::Time::deltaTime;
    speedCrawl = speedCrawl < 1 ? speedCrawl + 3 * dt : 1;
    const Vector3 p = bridge->position() - relativePos * 0.075f + forward * 0.3f + up * 0.5f;
    fl::Transform& t = transform();
    Vector3 at = math::MoveTowards(t.position(), p, speedCrawl * dt);
    t.SetPosition(math::Lerp(at, p, dt * speedCrawl));
    const fl::Quaternion r = math::LookRotation(relativePos, up);
    const fl::Quaternion turned = math::RotateTowards(t.rotation(), r, dt * 150 * speedCrawl);
    t.SetRotation(math::Slerp(turned, r, dt));
    co_await fl::NextFrame();
  }
}

// --- contacts ------------------------------------------------------------------------------------

SoldierController::ContactRules& SoldierController::EnterRules() {
  static ContactRules rules([](ContactRules& r, const GameLayers& l) {
    r.On(l.unit, &SoldierController::TouchUnit)
        .On(l.swordPickup, &SoldierController::TouchSwordPickup)
        .On(l.shieldPickup, &SoldierController::TouchShieldPickup)
        .On(l.helmetPickup, &SoldierController::TouchHelmetPickup)
        .On(l.bowPickup, &SoldierController::TouchBowPickup)
        .On(l.trap, &SoldierController::TouchTrap)
        .On(l.endingZone, &SoldierController::TouchEndingZone)
        .On(l.enemy, &SoldierController::TouchOpponent)
        .On(l.boss, &SoldierController::TouchOpponent)
        .On(l.bossStrike, &SoldierController::TouchBossStrike)
        .On(l.bridgeZone, &SoldierController::TouchBridgeZone);
  });
  return rules;
}

void SoldierController::OnTriggerEnter(fl::Collider& other) {
  if (!SceneState::levelActive) return;
  EnterRules().Apply(*this, other.gameObject().layer, other);
}

void SoldierController::TouchUnit(fl::Collider& other) {
  if (PC) PC->AddSoldier(&CombatRules::Touched(other));
  if (auto* own = GetComponent<fl::Collider>()) own->isTrigger = false;
}

void SoldierController::GearPickedUp(const char* logLine) {
  fl::Log::Info(logLine);
  if (SceneState::HapticsOn()) fl::device::Haptics::LightImpact();
  if (PC) PC->PlaySound(PC->upClip, 0.4f, 0.7f, true);
}

void SoldierController::TouchSwordPickup(fl::Collider&) {
  if (swordLvl + 1 >= ChildCount(swordHolder)) return;
  swordLvl += 1;
  SetSword(true);
  GearPickedUp("haptic4");
}

void SoldierController::TouchShieldPickup(fl::Collider&) {
  if (isArcher || shieldLvl + 1 >= ChildCount(shieldHolder)) return;
  shieldLvl += 1;
  SetShield(true);
  GearPickedUp("haptic5");
}

void SoldierController::TouchHelmetPickup(fl::Collider&) {
  if (headLvl + 1 >= ChildCount(headHolder)) return;
  headLvl += 1;
  SetHelmet(true);
  GearPickedUp("haptic6");
}

void SoldierController::TouchBowPickup(fl::Collider&) {
  const int bows = ChildCount(bowHolder);
  if (bowLvl >= bows) return;
  SetBow(true);
  if (bowLvl + 1 < bows) bowLvl += 1;
  GearPickedUp("haptic7");
}

void SoldierController::TouchTrap(fl::Collider&) {
  const GameLayers& layers = GameLayers::Get();
  if (gameObject().layer == layers.dead) return;
  if (fl::Rigidbody* b = body()) {
    b->constraints =
        fl::RigidbodyConstraints::FreezeRotationX | fl::RigidbodyConstraints::FreezeRotationZ;
    b->mass = 1;
    b->useGravity = true;
  }
  if (auto* own = GetComponent<fl::Collider>()) own->material.reset();
  gameObject().layer = layers.dead;
  LeaveBattleList();
  if (PC) PC->RemoveSoldier(&gameObject(), false);
  isFighting = isActive = almostShooting = false;
  DeathSplatter(1, true);
}

void SoldierController::TouchBridgeZone(fl::Collider&) {
  if (gameObject().layer != GameLayers::Get().lyingSoldier) isBridge = true;
}

// --- running ----------------------------------------------------------------------------------

void SoldierController::StartRunning() {
  if (SceneState::levelActive && health > 0) {
    isActive = true;
    Trigger(kRun);
  } else {
    StartCoroutine(CheckForRun());
  }
}

fl::Routine SoldierController::CheckForRun() {
  while (!isActive) {
    if (SceneState::levelActive && health > 0) {
      isActive = true;
      Trigger(kRun);
      co_return;
    }
    co_await fl::NextFrame();
  }
}

// --- the coin ---------------------------------------------------------------------------------

void SoldierController::Coin() {
  StartCoroutine(CoinFlight());
}

fl::Routine SoldierController::CoinFlight() {
  if (!coinHolder) co_return;
  coinHolder->SetActive(true);
  float speed = 6;
  while (coinHolder && coinHolder->transform().localPosition.y > 2) {
    const float dt = fl::Time::unscaledDeltaTime;
    fl::Transform& c = coinHolder->transform();
    c.localPosition += c.localRotation * Vector3(0, 1, 0) * speed * dt;
    speed -= 11 * dt;
    const float s = math::Lerp(2, 4, (c.localPosition.y - 2) / 3.4f);
    c.localScale = Vector3(s);
    c.localRotation = c.localRotation * math::AngleAxis(450 * dt, {0, 1, 0});
    co_await fl::NextFrame();
  }
  if (coinHolder) fl::Destroy(coinHolder.get());
}

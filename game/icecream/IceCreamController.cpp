#include "game/icecream/IceCreamController.h"

#include <algorithm>

#include "engine/core/CurrentWorld.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/device/Haptics.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineMesh.h"
#include "engine/time/Time.h"
#include "game/base/Column.h"
#include "game/base/GameLayers.h"
#include "game/base/LayerRules.h"
#include "game/base/LevelSignals.h"
#include "game/base/SceneState.h"
#include "game/icecream/Seller.h"
#include "game/icecream/SplineUpdater.h"
#include "game/icecream/destroyMe.h"

FL_DEFINE_TYPE(IceCreamController)

using fl::Vector3;
namespace math = fl::math;

namespace {
constexpr float kRestHeight = 0.5f;
constexpr float kClimbSpeed = 4;
constexpr float kSinkAcceleration = 12;
constexpr float kFallOutHeight = -0.75f;
constexpr int kToppingPrice = 2;
constexpr int kSplashReward = 20;
const Vector3 kRestScale(0.4f);

// The object a contact is with: the body's node when the collider belongs to one.
fl::GameObject& Touched(fl::Collider& other) {
  fl::Rigidbody* body = other.attachedRigidbody();
  return body ? body->gameObject() : other.gameObject();
}
}  // namespace

void IceCreamController::Reflect(fl::TypeBuilder<IceCreamController>& t) {
  t.Field("spawnPoint", &IceCreamController::spawnPoint)
      .Field("cone", &IceCreamController::cone)
      .Field("spiralDynamic", &IceCreamController::spiralDynamic)
      .Field("spiralBaked", &IceCreamController::spiralBaked)
      .Field("syrup", &IceCreamController::syrup)
      .Field("activated", &IceCreamController::activated)
      .Field("hasSoftServe", &IceCreamController::hasSoftServe)
      .Field("hasBall", &IceCreamController::hasBall)
      .Field("hasSyrup", &IceCreamController::hasSyrup)
      .Field("hasSprinkles", &IceCreamController::hasSprinkles)
      .Field("exchanged", &IceCreamController::exchanged)
      .Field("exchangeLVL", &IceCreamController::exchangeLVL)
      .Field("ball", &IceCreamController::ball)
      .Field("replacements", &IceCreamController::replacements)
      .Field("splineSC", &IceCreamController::splineSC)
      .Field("splines", &IceCreamController::splines)
      .Field("AC", &IceCreamController::AC)
      .Field("AC2", &IceCreamController::AC2)
      .Field("PS", &IceCreamController::PS)
      .Field("PS2", &IceCreamController::PS2)
      .Field("exchangedAt", &IceCreamController::exchangedAt)
      .Field("price", &IceCreamController::price)
      .Field("rewards", &IceCreamController::rewards)
      .Operation("Fall", &IceCreamController::Fall)
      .Operation("Throw", &IceCreamController::Throw)
      .Operation("Launch", &IceCreamController::Launch)
      .Operation("Replace", &IceCreamController::Replace);
}

void IceCreamController::Pulse(bool medium) const {
  if (!SceneState::HapticsOn()) return;
  if (medium)
    fl::device::Haptics::MediumImpact();
  else
    fl::device::Haptics::LightImpact();
}

// --- start-up and every frame -----------------------------------------------------------------

void IceCreamController::Start() {
  // No unit is ever mirrored, whatever the chunk it was placed in.
  if (transform().lossyScale().x < 0) transform().localScale.x = -transform().localScale.x;
  PC = fl::FindObjectOfType<Column>();
  if (auto* body = GetComponent<fl::Rigidbody>()) body->sleepThreshold = -1;
}

void IceCreamController::Update() {
  const float dt = fl::Time::deltaTime;
  fl::Transform& t = transform();
  if (activated) {
    if (PC && !PC->startedEnding) PC->totalPrice = fl::math::AddSaturated(PC->totalPrice, price);
    if (falling) {
      ySpeed += kSinkAcceleration * dt;
      t.Translate(-t.up() * ySpeed * dt);
    } else if (const Vector3 p = t.position(); p.y < kRestHeight) {
      ySpeed = kClimbSpeed;
      t.Translate(t.up() * kClimbSpeed * dt);
    } else {
      t.SetPosition({p.x, kRestHeight, p.z});
    }
  }
  if (t.position().y < kFallOutHeight) Fall();
}

// --- contacts ------------------------------------------------------------------------------

// What a unit does with what it touches, by the layer of what it touched.
using ContactRules = LayerRules<IceCreamController, fl::Collider&>;
ContactRules& IceCreamController::EnterRules() {
  static ContactRules rules([](ContactRules& r, const GameLayers& l) {
    r.On(l.unit, &IceCreamController::TouchUnit)
        .On(l.scoop, &IceCreamController::TouchScoop)
        .On(l.exchangeGate, &IceCreamController::TouchExchangeGate)
        .On(l.endOfRun, &IceCreamController::TouchEndOfRun)
        .On(l.sellerIntake, &IceCreamController::TouchSellerIntake)
        .On(l.finishSlot, &IceCreamController::TouchFinishSlot)
        .On(l.hazard, &IceCreamController::TouchHazard)
        .On(l.finishSplash, &IceCreamController::TouchSplashZone)
        .On(l.dropZone, &IceCreamController::TouchDropZone)
        .On(l.dropBottom, &IceCreamController::TouchDropBottom);
  });
  return rules;
}

void IceCreamController::OnTriggerEnter(fl::Collider& other) {
  if (!SceneState::levelActive || !activated) return;
  EnterRules().Apply(*this, other.gameObject().layer, other);
}

void IceCreamController::OnTriggerExit(fl::Collider& other) {
  if (other.gameObject().layer == GameLayers::Get().dropZone) falling = false;
}

void IceCreamController::TouchUnit(fl::Collider& other) {
  if (falling || !PC) return;
  if (auto* body = other.attachedRigidbody(); body && body->isKinematic)
    PC->AddSoldier(&Touched(other));
}

void IceCreamController::TouchScoop(fl::Collider& other) {
  if (!hasSoftServe && !hasBall && !exchanged) StartCoroutine(AddBall(&other.transform()));
}

void IceCreamController::TouchExchangeGate(fl::Collider& other) {
  fl::Transform* gate = &other.transform();
  const bool seen = std::any_of(exchangedAt.begin(), exchangedAt.end(),
                                [gate](const auto& g) { return g.get() == gate; });
  if (seen) return;
  Replace();
  exchangedAt.push_back(gate);
  if (PC) PC->PlaySound(PC->gateClip, 0.6f, 1, false);
}

void IceCreamController::TouchEndOfRun(fl::Collider&) {
  if (PC) PC->BeginEnding();
}

void IceCreamController::TouchSellerIntake(fl::Collider& other) {
  ReleaseStrands(Release::Separate);
  if (PC) PC->RemoveSoldier(&gameObject(), true);
  activated = false;
  if (fl::Transform* stand = other.transform().parent())
    if (auto* seller = stand->gameObject().GetComponent<Seller>()) seller->Add(&gameObject());
  LevelSignals::Of(gameObject().world()).unitSold.Emit(price);
  Pulse(true);
}

void IceCreamController::TouchFinishSlot(fl::Collider& other) {
  // A soldier in the final battle stands on the finish slots' layer; it is no slot.
  if (ended || (PC && PC->InBattle(Touched(other)))) return;
  ReleaseStrands(Release::Separate);
  if (PC) PC->RemoveSoldier(&gameObject(), true);
  StartCoroutine(GoTo(&other.transform()));
  other.SetEnabled(false);  // the slot takes no second unit
  if (auto* own = GetComponent<fl::Collider>()) own->SetEnabled(false);
  ended = true;
  if (PC) {
    PC->endedWith += 1;
    const size_t arrival = size_t(PC->endedWith - 1);
    // A slot beyond the table pays its last entry rather than reading past it.
    if (!rewards.empty())
      PC->reward =
          fl::math::AddSaturated(PC->reward, rewards[std::min(arrival, rewards.size() - 1)]);
  }
  Pulse(true);
}

void IceCreamController::TouchHazard(fl::Collider&) {
  ReleaseStrands(Release::Remove);
  if (PC) PC->RemoveSoldier(&gameObject(), false);
}

void IceCreamController::TouchSplashZone(fl::Collider&) {
  if (ended) return;
  ReleaseStrands(Release::Remove);
  if (PC) PC->RemoveSoldier(&gameObject(), true);
  if (PS2) {
    PS2->transform().SetParent(nullptr, true);
    PS2->startSpeed *= 1.25f;
    PS2->gameObject().SetActive(true);
    PS2->Play();
  }
  gameObject().SetActive(false);
  ended = true;
  if (PC) {
    PC->endedWith += 1;
    PC->reward = fl::math::AddSaturated(PC->reward, kSplashReward);
  }
  Pulse(true);
}

void IceCreamController::TouchDropZone(fl::Collider&) {
  if (activated) falling = true;
}

void IceCreamController::TouchDropBottom(fl::Collider&) {
  if (falling) Fall();
}

void IceCreamController::ReleaseStrands(Release how) {
  // By index: a cut may put a frozen piece in place of the strand it was made from.
  for (size_t i = 0; i < splines.size(); ++i) {
    fl::GameObject* strand = splines[i].get();
    if (!strand) continue;
    auto* follower = strand->GetComponent<SplineUpdater>();
    if (!follower || follower->destroyPending())
      strand->SetActive(false);
    else if (how == Release::Separate)
      follower->SeparateObj(&transform());
    else
      follower->RemoveObj(&transform());
  }
}

// --- leaving the column ------------------------------------------------------------------------

void IceCreamController::Fall() {
  if (!activated) return;
  ReleaseStrands(Release::Separate);
  activated = false;
  auto* own = GetComponent<fl::Collider>();
  std::vector<fl::Collider*> colliders;
  gameObject().GetComponentsInChildren(colliders, true);
  for (fl::Collider* c : colliders)
    if (&c->gameObject() != &gameObject()) fl::Destroy(c);
  if (own) own->isTrigger = false;
  if (auto* body = GetComponent<fl::Rigidbody>()) {
    body->isKinematic = false;
    body->useGravity = true;
    body->constraints = 114;
    body->velocity = {0, -ySpeed, 0};
    body->collisionDetectionMode = fl::CollisionDetectionMode::Continuous;
  }
  gameObject().layer = GameLayers::Get().fallen;
  if (PC) {
    PC->RemoveSoldier(&gameObject(), false);
    Pulse(true);
    PC->PlaySound(PC->deathClip, 1, 1, false);
  }
  LevelSignals::Of(gameObject().world()).unitFell.Emit();
}

void IceCreamController::Throw() {
  if (!activated) return;
  ReleaseStrands(Release::Separate);
  activated = false;
  std::vector<fl::Collider*> colliders;
  gameObject().GetComponentsInChildren(colliders, true);
  for (fl::Collider* c : colliders)
    fl::Destroy(c);
  if (auto* body = GetComponent<fl::Rigidbody>()) {
    body->isKinematic = false;
    body->useGravity = true;
    body->constraints = fl::RigidbodyConstraints::None;
    const float side = fl::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    const float yaw = (90 + fl::Random::Range(30.0f, 60.0f)) * side;
    const Vector3 out = math::AngleAxis(yaw, {0, 1, 0}) * Vector3(0, 0, 1);
    body->AddForce(
        out * fl::Random::Range(8.0f, 10.0f) + Vector3(0, 1, 0) * fl::Random::Range(7.0f, 9.0f),
        fl::ForceMode::VelocityChange);
    // An exchanged product is heavier-looking and spins harder.
    body->AddTorque(fl::Random::OnUnitSphere() * 25.0f * (exchanged ? 4.0f : 1.0f),
                    fl::ForceMode::Force);
  }
  gameObject().layer = GameLayers::Get().fallen;
  if (PC) PC->RemoveSoldier(&gameObject(), false);
  Pulse(true);
}

void IceCreamController::Launch() {
  activated = false;
  ReleaseStrands(Release::Separate);
  const Vector3 p(fl::Random::Range(-2.0f, 2.0f), kRestHeight, transform().position().z + 3);
  StartCoroutine(GetLaunched(p));
}

fl::Routine IceCreamController::GetLaunched(Vector3 p) {
  const float speed = 0.75f;
  Vector3 pos = transform().position();
  const float dist = glm::distance(pos, p);
  float current = dist;
  auto* capsule = GetComponent<fl::CapsuleCollider>();
  if (capsule) capsule->SetEnabled(false);
  while (current > 0.05f) {
    const float dt = fl::Time::deltaTime;
    pos = math::Lerp(pos, p, 2 * dt * speed);
    pos = math::MoveTowards(pos, p, 2 * dt);
    pos.y = math::Lerp(pos.y, p.y, 3 * dt * speed);
    current = glm::distance(pos, p);
    const float hop = dist > 0 ? AC2.Evaluate(1 - current / dist) : 0;
    transform().SetPosition(pos + transform().up() * 1.5f * hop);
    co_await fl::NextFrame();
  }
  transform().SetPosition(p);
  if (capsule) {
    capsule->SetEnabled(true);
    capsule->isTrigger = true;
    capsule->radius = 1.1f;
    capsule->center = {0, 1.5f, 0};
  }
}

// --- toppings and exchanges --------------------------------------------------------------------

void IceCreamController::Replace() {
  if (exchangeLVL >= int(replacements.size()) - 1) return;
  exchanged = true;
  exchangeLVL += 1;
  if (hasSoftServe) {
    if (spiralDynamic) spiralDynamic->SetActive(false);
    if (spiralBaked) spiralBaked->SetActive(false);
    hasSoftServe = false;
  }
  if (hasBall) {
    if (ball) ball->gameObject().SetActive(false);
    hasBall = false;
  }
  if (cone) cone->gameObject().SetActive(false);
  ReleaseStrands(Release::Remove);
  splines.clear();
  for (size_t i = 0; i < replacements.size(); ++i)
    if (replacements[i]) replacements[i]->gameObject().SetActive(int(i) == exchangeLVL);
  if (hasSprinkles) {
    if (PS) PS->gameObject().SetActive(false);
    hasSprinkles = false;
  }
  if (hasSyrup) {
    if (syrup)
      for (size_t i = syrup->transform().childCount(); i-- > 0;)
        fl::Destroy(&syrup->transform().GetChild(i)->gameObject());
    hasSyrup = false;
  }
  StartCoroutine(ScaleUp(&transform(), Vector3(0.5f), 0.8f));
  price += kToppingPrice;
  if (PC) PC->PlaySound(PC->upClip, 0.4f, 0.7f, true);
  Pulse(true);
}

fl::Routine IceCreamController::AddBall(fl::Ref<fl::Transform> ballT) {
  if (hasSoftServe || !ballT) co_return;
  hasBall = true;
  fl::GameObject& scoop = ballT->gameObject();
  if (auto* body = scoop.GetComponent<fl::Rigidbody>()) fl::Destroy(body);
  if (auto* collider = scoop.GetComponent<fl::Collider>()) fl::Destroy(collider);
  if (auto* timer = scoop.GetComponent<destroyMe>()) fl::Destroy(timer);
  ballT->SetParent(&transform(), true);
  if (spawnPoint) ballT->localPosition = spawnPoint->localPosition;
  ball = ballT;
  if (spawnPoint) spawnPoint->Translate(spawnPoint->up() * 0.32f);
  if (cone && cone->childCount() > 0) cone->GetChild(0)->gameObject().SetActive(false);
  price += kToppingPrice;
  if (PC) PC->PlaySound(PC->upClip, 0.4f, 0.7f, true);
  Pulse(false);
}

void IceCreamController::SpawnParticle(Vector3 pos) {
  if (PS) {
    PS->gameObject().SetActive(true);
    PS->Emit(PS->transform().InverseTransformPoint(pos));
  }
  if (!hasSprinkles) {
    price += kToppingPrice;
    if (PC) PC->PlaySound(PC->sprinkleClip, 0.5f, 1, false);
    if (PC) PC->PlaySound(PC->upClip, 0.4f, 0.7f, true);
    Pulse(false);
  }
  hasSprinkles = true;
}

fl::Routine IceCreamController::AddSoftServe(float t) {
  hasSoftServe = true;
  if (!spiralDynamic) {
    // Nothing to grow: the finished spiral at once.
    if (spiralBaked) spiralBaked->SetActive(true);
    co_return;
  }
  spiralDynamic->SetActive(true);
  fl::Ref<fl::SplineMesh> mesh = spiralDynamic->GetComponent<fl::SplineMesh>();
  const int full = mesh ? mesh->GetChannel(0).count : 0;
  float x = 0;
  while (x < 1) {
    x += t > 0 ? fl::Time::deltaTime / t : 1;
    if (mesh) {
      mesh->SetClipRange(0, x);
      mesh->GetChannel(0).count = math::RoundToInt(x * float(full));
    }
    co_await fl::NextFrame();
  }
  fl::Destroy(spiralDynamic.get());
  if (spiralBaked) spiralBaked->SetActive(true);
}

// --- motions ---------------------------------------------------------------------------------

fl::Routine IceCreamController::GoTo(fl::Ref<fl::Transform> p) {
  if (!p) co_return;
  const Vector3 end = p->position();
  float speed = 0;
  const float dist = glm::distance(transform().position(), end);
  float current = dist;
  Vector3 pos = transform().position();
  const Vector3 startScale = transform().localScale;
  while (current > 0.1f) {
    const float dt = fl::Time::deltaTime;
    if (speed < 1) speed += 6 * dt;
    pos = math::Lerp(pos, end, 8 * dt * speed);
    pos = math::MoveTowards(pos, end, 4 * dt);
    current = glm::distance(pos, end);
    const float done = dist > 0 ? 1 - current / dist : 1;
    transform().SetPosition(pos + transform().up() * 1.5f * AC.Evaluate(done));
    transform().localScale = math::Lerp(startScale, startScale / 1.5f, done);
    co_await fl::NextFrame();
  }
  transform().SetPosition(end);
  if (PS2) PS2->gameObject().SetActive(true);
}

void IceCreamController::Scale(float a, float t) {
  StartCoroutine(ScaleUp(&transform(), Vector3(1) * 0.45f * a, t));
}

fl::Routine IceCreamController::ScaleUp(fl::Ref<fl::Transform> obj, Vector3 scaleK, float tk) {
  tk *= float(fl::Time::FrameRate()) / 60.0f;
  const int n = math::RoundToInt(tk * 10);
  for (int i = 0; i < n && obj; ++i) {
    obj->localScale += scaleK * 0.04f * float(n - i) / float(n);
    co_await fl::NextFrame();
  }
  if (!obj) co_return;
  const Vector3 mid = obj->localScale;
  for (int i = 0; i < n && obj; ++i) {
    obj->localScale = math::Lerp(mid, kRestScale, float(i) / float(n));
    co_await fl::NextFrame();
  }
  if (obj) obj->localScale = kRestScale;
}

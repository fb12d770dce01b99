#include "game/combat/Arrow.h"

#include <glm/gtx/quaternion.hpp>

#include "engine/core/CurrentWorld.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/base/GameLayers.h"
#include "game/combat/CombatRules.h"
#include "game/combat/Opponent.h"
#include "game/combat/SoldierController.h"

FL_DEFINE_TYPE(Arrow)

using fl::Vector3;
namespace math = fl::math;

namespace {
constexpr float kAboveTarget = 0.5f;
constexpr float kFlightSpeed = 2;  // the arc takes half a second of game time
constexpr float kMoved = 0.001f;
}  // namespace

fl::Rigidbody* Arrow::body() const {
  return GetComponent<fl::Rigidbody>();
}

// The arrow's local up turned to `up`; its tip (local -up) then points the other way.
void Arrow::PointAlong(const Vector3& up) {
  const float l = glm::length(up);
  if (l < 1e-6f) return;
  transform().SetRotation(glm::rotation(Vector3(0, 1, 0), up / l));
}

void Arrow::Start() {
  rnd = fl::Random::InsideUnitSphere();
  if (rnd.y < 0) rnd.y = 0;
  startPos = prevPos = transform().position();
  if (target)
    PointAlong(
        -((target->transform().position() - transform().position()) + Vector3(0, kAboveTarget, 0)));
  else if (SC)
    PointAlong(SC->transform().forward());
}

void Arrow::Update() {
  const float dt = fl::Time::deltaTime;
  fl::Rigidbody* b = body();
  fl::Transform& t = transform();
  if (!isFree) {
    timer = timer < 1 ? std::min(timer + kFlightSpeed * dt, 1.0f) : 1;
    if (target) {
      const Vector3 end = target->transform().position() + Vector3(0, kAboveTarget, 0) + rnd;
      t.SetPosition(math::Lerp(startPos, end, timer) + Vector3(0, AC.Evaluate(timer), 0));
    } else if (b && b->isKinematic) {
      Release();
    }
    if (timer >= 1 && b && b->isKinematic) Release();
  }
  const Vector3 at = t.position();
  if (b && b->isKinematic)
    PointAlong(-(at - prevPos));
  else if (b)
    PointAlong(-b->velocity);
  if (glm::distance(prevPos, at) > kMoved) velocityFrame = at - prevPos;
  prevPos = at;
}

void Arrow::Release() {
  const float dt = fl::Time::deltaTime;
  if (fl::Rigidbody* b = body()) {
    b->isKinematic = false;
    const float speed = dt > 0 ? glm::length(velocityFrame / dt) : 0;
    b->velocity = -transform().up() * speed;
  }
  fl::Destroy(&gameObject(), kLifeAfterRelease);
  isFree = true;
}

bool Arrow::Hurt(fl::GameObject& o) {
  auto* opponent = o.GetComponent<Opponent>();
  return opponent && opponent->Hit(damage);
}

void Arrow::OnTriggerEnter(fl::Collider& other) {
  const GameLayers& layers = GameLayers::Get();
  const int layer = other.gameObject().layer;
  if (spent) return;
  if (layer == layers.enemy || layer == layers.boss) {
    fl::GameObject& hit = CombatRules::Touched(other);
    if (target && target == &hit) {
      if (Hurt(hit)) {
        if (SC) SC->isFighting = false;
        target = nullptr;
        if (SC) SC->FindTarget();
      }
    } else if (Hurt(hit)) {
      target = nullptr;
    }
    spent = true;
    fl::Destroy(&gameObject());
    return;
  }
  if (layer == layers.ground) {
    // It stays where it stuck; a released arrow still goes at its time.
    if (fl::Rigidbody* b = body()) fl::Destroy(b);
    fl::Destroy(this);
  }
}

#include "game/combat/CombatRules.h"

#include "engine/core/CurrentWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/GameLayers.h"

namespace math = fl::math;

bool CombatRules::Choosable(const fl::GameObject& o, int skipMask) {
  const float y = o.transform().position().y;
  if (y > kBand || y < -kBand) return false;
  return (GameLayers::Mask(o.layer) & skipMask) == 0;
}

void CombatRules::TurnToward(fl::Transform& t, const fl::Vector3& toward, float dt) {
  const fl::Vector3 level(toward.x, 0, toward.z);
  if (glm::dot(level, level) < 1e-12f) return;  // straight above or below: no way to face
  t.SetRotation(math::Slerp(t.rotation(), math::LookRotation(level), 4 * dt));
}

int CombatRules::FramesAt(float frames, float timeScale) {
  return math::RoundToInt(frames / (timeScale + 0.01f));
}

void CombatRules::BreakOff(fl::Transform* holder) {
  if (!holder) return;
  for (fl::Transform* child : holder->children()) {
    fl::GameObject& piece = child->gameObject();
    if (!piece.activeInHierarchy()) continue;
    if (auto* shape = piece.GetComponent<fl::Collider>()) shape->SetEnabled(true);
    if (!piece.GetComponent<fl::Rigidbody>()) piece.AddComponent<fl::Rigidbody>();
    child->SetParent(nullptr, true);
    // Loose pieces would otherwise fall for ever where there is no ground below them.
    fl::Destroy(&piece, kDebrisSeconds);
    return;
  }
}

fl::GameObject& CombatRules::Touched(fl::Collider& other) {
  fl::Rigidbody* body = other.attachedRigidbody();
  return body ? body->gameObject() : other.gameObject();
}

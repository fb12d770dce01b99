#pragma once
// What soldiers, enemies and the boss share: who may be chosen as a target, the nearest such
// one, turning to face it, cadences that follow the time scale, and gear that breaks off a dead
// fighter.
#include <vector>

#include "engine/core/GameObject.h"

namespace fl {
class Collider;
}  // namespace fl

class CombatRules {
 public:
  // Fighters are chosen only while they stand within this height of the battle's floor.
  static constexpr float kBand = 1;
  // Pieces broken off a dead fighter lie about this long before they go.
  static constexpr float kDebrisSeconds = 4;

  // Stands within the band and is on none of the layers in `skipMask`.
  static bool Choosable(const fl::GameObject& o, int skipMask);

  // The choosable one nearest to `from` among `candidates` (references to game objects or to
  // components); a later one replaces the best only when strictly nearer, so the first found
  // wins a tie. Null when there is none.
  template <class R>
  static fl::GameObject* Nearest(const std::vector<R>& candidates, const fl::Vector3& from,
                                 int skipMask) {
    fl::GameObject* best = nullptr;
    float bestDistance = 0;
    for (const R& c : candidates) {
      fl::GameObject* o = ObjectOf(c.get());
      if (!o || !Choosable(*o, skipMask)) continue;
      const float d = glm::distance(o->transform().position(), from);
      if (!best || d < bestDistance) {
        best = o;
        bestDistance = d;
      }
    }
    return best;
  }

  // `v` at length 1, or zero when it has (almost) none.
  static fl::Vector3 Normalised(const fl::Vector3& v) {
    const float l = glm::length(v);
    return l > 1e-6f ? v / l : fl::Vector3(0);
  }

  // Turns `t` a step towards looking along the level part of `toward`, world up as up.
  static void TurnToward(fl::Transform& t, const fl::Vector3& toward, float dt);

  // A cadence of `frames` frames at time scale 1 (almost), counted at `timeScale`: the nearest
  // whole number of frames, halves to even.
  static int FramesAt(float frames, float timeScale);

  // The first child of `holder` that is active in the scene leaves it as a loose piece: its
  // collider switched on, a body of its own, at the root of the scene, gone a while later.
  static void BreakOff(fl::Transform* holder);

  // The node a contact is with: the other collider's body, else the collider's own node.
  static fl::GameObject& Touched(fl::Collider& other);

 private:
  static fl::GameObject* ObjectOf(fl::GameObject* o) { return o; }
  static fl::GameObject* ObjectOf(fl::Component* c) { return c ? &c->gameObject() : nullptr; }
};

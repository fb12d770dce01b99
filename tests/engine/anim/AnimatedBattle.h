#pragma once
// A final battle's worth of animated figures from the game's own content, for measuring the
// animators: the sample soldier look played by animators/soldier (runners, swordsmen, archers),
// animators/enemy and animators/boss, every figure with a Fighter that takes the animation
// events, and the triggers a battle sends at its cadences.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"

namespace fltest {

// Counts the animation events the game's animators call.
class Fighter : public fl::Behaviour {
  FL_TYPE(Fighter, fl::Behaviour)
 public:
  static inline long events = 0;
  void Event() { ++events; }
  static void Reflect(fl::TypeBuilder<Fighter>& t) {
    t.Operation("StartRunning", &Fighter::Event)
        .Operation("Shoot", &Fighter::Event)
        .Operation("GetUp", &Fighter::Event)
        .Operation("Attack", &Fighter::Event)
        .Operation("FinishedAttack", &Fighter::Event);
  }
};

class AnimatedBattle {
 public:
  // `figures` figures in a grid at the origin: one boss, then a third each of runners,
  // fighting soldiers (swordsmen and archers) and enemies.
  AnimatedBattle(fl::World& world, fl::ContentLoader& loader, int figures);
  // The triggers of frame `frame`: blows every 59 frames, shots every 89, enemy blows every 45,
  // the boss's strike every 150, each figure at its own phase.
  void Provoke(int frame);

 private:
  enum class Role { Runner, Swordsman, Archer, Enemy, Boss };
  struct Figure {
    fl::Animator* animator;
    Role role;
    int phase;
  };
  std::vector<Figure> figures_;
};

}  // namespace fltest

#pragma once
// Decides when a running level is lost and then calls what the content bound (the scene binds
// the scene controller's EndLevelLoss): the game's own classes never end a level in loss
// themselves. A level is lost when the column has lost its last unit before the end line (a
// column that sold its last one runs on), or when the leader runs into a FailZone. Units thrown
// ahead by a loss can still be picked up again, so the column must stay without units for
// `grace` seconds of game time. Each way of losing has its own bound calls, so that content can
// say why (the scene passes the loss screen its reason): a column emptied by a unit falling
// into a hole, one emptied otherwise (hazards, traps), and a fail zone; a way with none bound
// loses as an empty column does.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/PersistentCall.h"
#include "game/base/Signal.h"

class PlayerController;

class LossWatcher : public fl::Behaviour {
  FL_TYPE(LossWatcher, fl::Behaviour)
 public:
  float grace = 1.5f;
  std::vector<fl::PersistentCall> onLoss;      // the column lost its last unit
  std::vector<fl::PersistentCall> onHole;      // that unit fell into a hole
  std::vector<fl::PersistentCall> onFailZone;  // the leader ran into a fail zone

  void Awake() override;
  void Update() override;
  // Runs the calls bound to an empty column, once per scene, if the level is running.
  void Lose();
  // Runs the calls bound to a column emptied into a hole (else those of an empty column),
  // likewise.
  void LoseIntoHole();
  // Runs the calls bound to a fail zone (else those of an empty column), likewise.
  void LoseAtFailZone();

  bool fired() const { return fired_; }

  static void Reflect(fl::TypeBuilder<LossWatcher>& t) {
    t.Field("grace", &LossWatcher::grace)
        .Field("onLoss", &LossWatcher::onLoss)
        .Field("onHole", &LossWatcher::onHole)
        .Field("onFailZone", &LossWatcher::onFailZone)
        .Operation("Lose", &LossWatcher::Lose)
        .Operation("LoseIntoHole", &LossWatcher::LoseIntoHole)
        .Operation("LoseAtFailZone", &LossWatcher::LoseAtFailZone);
  }

 private:
  PlayerController* Crowd();
  void Fire(const std::vector<fl::PersistentCall>& calls);
  void FireOrLose(const std::vector<fl::PersistentCall>& calls);

  fl::Ref<PlayerController> crowd_;
  Signal<>::Connection unitFell_;
  float emptyFor_ = 0;
  bool emptiedIntoHole_ = false;
  bool fired_ = false;
};

#pragma once
// Decides when a running level is lost and then calls what the content bound (the scene binds
// the scene controller's EndLevelLoss): the game's own classes never end a level in loss
// themselves. A level is lost when the column has lost its last unit before the end line (a
// column that sold its last one runs on), or when the leader runs into a FailZone. Units thrown
// ahead by a loss can still be picked up again, so the column must stay without units for
// `grace` seconds of game time. Each way of losing has its own bound calls, so that content can
// say why (the scene passes the loss screen its reason); a fail zone with none bound loses as
// an empty column does.
#include <vector>

#include "engine/core/PersistentCall.h"
#include "engine/core/World.h"

class PlayerController;

class LossWatcher : public fl::Behaviour {
  FL_TYPE(LossWatcher, fl::Behaviour)
 public:
  float grace = 1.5f;
  std::vector<fl::PersistentCall> onLoss;      // the column lost its last unit
  std::vector<fl::PersistentCall> onFailZone;  // the leader ran into a fail zone

  void Update() override;
  // Runs the calls bound to an empty column, once per scene, if the level is running.
  void Lose();
  // Runs the calls bound to a fail zone (else those of an empty column), likewise.
  void LoseAtFailZone();

  bool fired() const { return fired_; }

  static void Reflect(fl::TypeBuilder<LossWatcher>& t) {
    t.Field("grace", &LossWatcher::grace)
        .Field("onLoss", &LossWatcher::onLoss)
        .Field("onFailZone", &LossWatcher::onFailZone)
        .Operation("Lose", &LossWatcher::Lose)
        .Operation("LoseAtFailZone", &LossWatcher::LoseAtFailZone);
  }

 private:
  void Fire(const std::vector<fl::PersistentCall>& calls);

  fl::Ref<PlayerController> crowd_;
  float emptyFor_ = 0;
  bool fired_ = false;
};

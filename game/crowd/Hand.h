#pragma once
// On the leader: pulls waiting units into the column and starts the ending at the end line.
#include "engine/core/Behaviour.h"

class PlayerController;

class Hand : public fl::Behaviour {
  FL_TYPE(Hand, fl::Behaviour)
 public:
  fl::Ref<PlayerController> PC;

  void Start() override;
  void OnTriggerEnter(fl::Collider& other) override;
};

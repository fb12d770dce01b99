#pragma once
// Keeps its object (a label or marker) beside the leader of the column.
#include "engine/core/Behaviour.h"

class PlayerController;

class LookAtCam : public fl::Behaviour {
  FL_TYPE(LookAtCam, fl::Behaviour)
 public:
  fl::Ref<PlayerController> PC;

  void Start() override;
  void Update() override;
};

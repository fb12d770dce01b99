#pragma once
// A cone lands in the column with a squash and a stretch: the moment it joins it is drawn
// `squash` shorter (and as much wider, keeping its bulk), then it springs up past its height
// and settles, over `seconds`, in `halfSwings` half-swings. Only the picture moves (DrawnScale):
// the unit's transform, its colliders and its own size pulses stay as the game sets them.
#include "engine/core/Behaviour.h"
#include "engine/graphics/DrawnScale.h"
#include "engine/graphics/Pulse.h"

class IceCreamController;

class JoinSquash : public fl::Behaviour {
  FL_TYPE(JoinSquash, fl::Behaviour)
 public:
  float squash = 0.35f;  // how much shorter it is drawn the moment it lands
  float seconds = 0.4f;
  float halfSwings = 2;  // 2: down, up past its height, and back

  void Awake() override;
  void LateUpdate() override;

  static void Reflect(fl::TypeBuilder<JoinSquash>& t);

 private:
  fl::Ref<IceCreamController> unit_;
  fl::Ref<fl::DrawnScale> look_;
  bool wasIn_ = false;
  fl::Pulse landing_;
};

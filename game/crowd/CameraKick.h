#pragma once
// The view answers the column's big moments: a short kick towards what the camera looks at when
// the column gains `bigGain` units or more at once, and a shake that dies away when it loses
// one. Both move only the eye the scene is drawn from (the camera's draw offset): the camera the
// game steers, and that a player stand-in or anything else reads, stays where its rig put it.
// It sits on the camera it kicks.
#include "engine/core/Behaviour.h"
#include "engine/core/Camera.h"
#include "engine/graphics/Pulse.h"

class CameraKick : public fl::Behaviour {
  FL_TYPE(CameraKick, fl::Behaviour)
 public:
  int bigGain = 5;             // units gained in one go that earn a kick
  float kickDistance = 0.45f;  // world units towards the view's centre at the kick's height
  float kickSeconds = 0.3f;
  float shakeAmplitude = 0.12f;  // world units, at the start of the shake
  float shakeSeconds = 0.25f;

  void LateUpdate() override;
  // What the column has gained in one go grew from `before` to `after` units (a run of units
  // joining one after another counts together): a kick when that crosses bigGain.
  void Gained(int before, int after);
  void Lost();

  static void Reflect(fl::TypeBuilder<CameraKick>& t);

 private:
  fl::Pulse kick_, shake_;
  float shakeClock_ = 0;
};

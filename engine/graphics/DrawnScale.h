#pragma once
// A squash or a stretch of how an object and everything under it is drawn: `scale` about the
// object's origin, along its own axes, on top of whatever its transform says (a cone squashing
// as it joins the column). Only the picture changes: its transform, its colliders and everything
// the game and a player stand-in read of it stay as they are.
#include "engine/core/Component.h"

namespace fl {

class DrawnScale final : public Component {
  FL_TYPE(DrawnScale, Component)
 public:
  Vector3 scale{1, 1, 1};

  static void Reflect(TypeBuilder<DrawnScale>& t) { t.Field("scale", &DrawnScale::scale); }
};

}  // namespace fl

#pragma once
// A squash or a stretch of how an object and everything under it is drawn: `scale` about the
// object's origin, along its own axes, on top of whatever its transform says (a cone squashing
// as it joins the column). Only the picture changes: its transform, its colliders and everything
// the game and a player stand-in read of it stay as they are.
#include "engine/core/Component.h"
#include "engine/core/ComponentRoster.h"

namespace fl {

class DrawnScale final : public Component {
  FL_TYPE(DrawnScale, Component)
 public:
  Vector3 scale{1, 1, 1};

  // On its world's roster (ComponentRoster) from the first time it is live, for the picture.
  ~DrawnScale() override;

  static void Reflect(TypeBuilder<DrawnScale>& t) { t.Field("scale", &DrawnScale::scale); }

 protected:
  void LiveChanged(bool live) override;

 private:
  ComponentRoster<DrawnScale>::Place place_;
};

}  // namespace fl

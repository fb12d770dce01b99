#pragma once
// Scenery that gives way to the player's view: while one of the meshes of its object (or of the
// objects under it) stands between the eye and something the player watches (a SeeThroughFocus),
// that mesh is drawn see-through at `alpha`. Only the picture changes: colliders, bodies and
// everything the game reads stay as they are.
#include "engine/core/Component.h"
#include "engine/core/ComponentRoster.h"

namespace fl {

class SeeThrough final : public Component {
  FL_TYPE(SeeThrough, Component)
 public:
  float alpha = 0.3f;

  static void Reflect(TypeBuilder<SeeThrough>& t) { t.Field("alpha", &SeeThrough::alpha); }
};

// Something the player watches (the leader, a unit of the column): scenery with a SeeThrough
// that covers the ball of `radius` around it, from nearer the eye, is drawn see-through.
class SeeThroughFocus final : public Component {
  FL_TYPE(SeeThroughFocus, Component)
 public:
  float radius = 0.5f;

  // On its world's roster (ComponentRoster) from the first time it is live, for the picture.
  ~SeeThroughFocus() override;

  static void Reflect(TypeBuilder<SeeThroughFocus>& t) {
    t.Field("radius", &SeeThroughFocus::radius);
  }

 protected:
  void LiveChanged(bool live) override;

 private:
  ComponentRoster<SeeThroughFocus>::Place place_;
};

}  // namespace fl

#pragma once
// The view into the scene. The renderer draws through the main camera; game code moves it.
#include "engine/core/Component.h"

namespace fl {

class Camera final : public Component {
  FL_TYPE(Camera, Component)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.4f, 0.6f, 0.9f, 1};
  // Moves only the eye the scene is drawn from, in world units (a kick, a shake): the game, the
  // player stand-in and everything else that reads the camera read its transform, which stays
  // where the game put it. Set anew by whoever shakes the view; not content.
  Vector3 drawOffset{0, 0, 0};

  ~Camera() override;

  // The first live camera of the current world (kept in a list, since game code asks every
  // frame).
  static Camera* main();

  static void Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
  }

 protected:
  void LiveChanged(bool live) override;
};

}  // namespace fl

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

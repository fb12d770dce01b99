#pragma once
// A sprinkle applicator over the track: while cones pass through its volume it showers them,
// casting a handful of random rays straight down every frame. A ray that lands on a cone, or on
// the surface beside the cones close enough to one inside the volume, leaves a sprinkle there.
#include <vector>

#include "engine/core/Behaviour.h"

class SprinkleRaycaster : public fl::Behaviour {
  FL_TYPE(SprinkleRaycaster, fl::Behaviour)
 public:
  static constexpr int kSurfaceMask = 1536;  // a cone's receiving surface and the one beside it
  static constexpr int kRaysAt60 = 15;       // rays per frame at 60 frames per second

  std::vector<fl::Ref<fl::Transform>> objs;  // roots of the cones inside the volume

  void Update() override;
  void OnTriggerEnter(fl::Collider& other) override;
  void OnTriggerExit(fl::Collider& other) override;

  static void Reflect(fl::TypeBuilder<SprinkleRaycaster>& t) {
    t.Field("objs", &SprinkleRaycaster::objs);
  }

 private:
  // The cone in the volume nearest to where a ray landed beside the cones, if one is close.
  fl::Transform* NearestTo(const fl::Vector3& point);
};

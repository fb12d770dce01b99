#pragma once
// A light trail behind the hand: the way it came over the last `seconds`, drawn as a ribbon
// `width` wide at the hand that narrows to nothing as it ages, `offset` from the hand's origin
// (low over the track, behind the cuff). A point is laid each time the hand has moved `spacing`
// on; when the hand stands still the trail shrinks away. It sits on its own object with a mesh
// renderer (its colour and see-through alpha are the renderer's), kept at the hand so it is
// sorted with what is near it; nothing of the hand is touched.
#include <array>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/graphics/Mesh.h"

class HandTrail : public fl::Behaviour {
  FL_TYPE(HandTrail, fl::Behaviour)
 public:
  fl::Ref<fl::GameObject> hand;
  fl::Vector3 offset{0, -0.38f, -0.5f};
  float seconds = 0.35f;
  float width = 0.5f;
  float spacing = 0.15f;

  static constexpr size_t kMaxPoints = 32;

  void Start() override;
  void LateUpdate() override;

  // The trail's points now, the hand's own place first, then older and older.
  size_t pointCount() const { return count_ + (live_ ? 1 : 0); }
  fl::Vector3 Point(size_t i) const;
  const fl::Mesh& mesh() const { return *mesh_; }

  static void Reflect(fl::TypeBuilder<HandTrail>& t);

 private:
  struct Laid {
    fl::Vector3 at{0};
    float age = 0;
  };
  const Laid& Stored(size_t i) const { return laid_[(newest_ + kMaxPoints - i) % kMaxPoints]; }
  void Lay(const fl::Vector3& at);
  void Rebuild();

  std::array<Laid, kMaxPoints> laid_{};
  size_t newest_ = 0;  // where the newest laid point is
  size_t count_ = 0;   // laid points still young enough
  bool live_ = false;  // the hand's place now leads the trail
  fl::Vector3 head_{0};
  std::shared_ptr<fl::Mesh> mesh_ = std::make_shared<fl::Mesh>();
};

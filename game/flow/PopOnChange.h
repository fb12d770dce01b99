#pragma once
// A figure the player should notice changing pops: whenever the watched label says something
// new (the column's value on its pill), the targets (the pill and its figure) swell by
// `amplitude` of their size and ease back over `seconds`, about their pivots. It only shows:
// the label is still the game's to write.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/graphics/Pulse.h"
#include "engine/ui/Text.h"

class PopOnChange : public fl::Behaviour {
  FL_TYPE(PopOnChange, fl::Behaviour)
 public:
  fl::Ref<fl::Text> watched;
  std::vector<fl::Ref<fl::GameObject>> targets;
  float amplitude = 0.25f;  // the swell at its height, as a share of the size
  float seconds = 0.3f;

  void Start() override;
  void LateUpdate() override;

  static void Reflect(fl::TypeBuilder<PopOnChange>& t);

 private:
  std::string seen_;
  std::vector<fl::Vector3> rest_;  // each target's own scale, which a pop swells
  fl::Pulse pop_;
};

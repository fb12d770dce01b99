#pragma once
// Dresses the leader's glove in the skin worn: the glove's and cuff's shared materials take the
// colours of the equipped skin (skin 0's when none is worn). It follows the shop's choice as it
// changes, so a toggle switched in the shop shows on the column at once.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Material.h"

class SceneController;

class SkinLook : public fl::Behaviour {
  FL_TYPE(SkinLook, fl::Behaviour)
 public:
  fl::Ref<fl::Material> glove;
  fl::Ref<fl::Material> cuff;
  std::vector<fl::Color> gloveColors;  // per skin
  std::vector<fl::Color> cuffColors;   // per skin

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

  int shown() const { return shown_; }

  static void Reflect(fl::TypeBuilder<SkinLook>& t) {
    t.Field("glove", &SkinLook::glove)
        .Field("cuff", &SkinLook::cuff)
        .Field("gloveColors", &SkinLook::gloveColors)
        .Field("cuffColors", &SkinLook::cuffColors);
  }

 private:
  void Apply();

  fl::Ref<SceneController> scene_;
  int shown_ = -2;  // the skin whose colours are on; none yet
};

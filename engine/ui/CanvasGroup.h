#pragma once
// A group of interface elements faded and gated together: its alpha multiplies down the tree,
// and while it does not block input (or is not interactable) nothing inside it can be pressed.
#include "engine/core/Component.h"

namespace fl {

class CanvasGroup final : public Component {
  FL_TYPE(CanvasGroup, Component)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static void Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }
};

}  // namespace fl

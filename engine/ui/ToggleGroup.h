#pragma once
#include "engine/core/Component.h"

namespace fl {

class Toggle;

class ToggleGroup final : public Component {
  FL_TYPE(ToggleGroup, Component)
 public:
  bool allowSwitchOff = false;

  // The toggles in the scene that name this group.
  std::vector<Toggle*> Members() const;

  static void Reflect(TypeBuilder<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  }
};

}  // namespace fl

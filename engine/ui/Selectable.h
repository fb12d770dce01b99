#pragma once
// Base of the pressable controls. A control can be pressed when it is active and enabled, it
// is interactable, and every group above it is interactable and blocks input.
#include "engine/core/Component.h"

namespace fl {

class Selectable : public Component {
  FL_TYPE(Selectable, Component)
 public:
  bool interactable = true;

  bool IsPressable() const;
  // What a tap on the control does; ignored when the control cannot be pressed.
  void Press();

  static void Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
  }

 protected:
  virtual void OnPress() = 0;
};

}  // namespace fl

#pragma once
// Base of the pressable controls. A control can be pressed when it is active and enabled, it
// is interactable, and every group above it is interactable and blocks input. A press plays the
// control's `pressClip`, or else the one of the nearest canvas above it that names one.
#include <string>

#include "engine/core/Component.h"

namespace fl {

class Selectable : public Component {
  FL_TYPE(Selectable, Component)
 public:
  bool interactable = true;
  std::string pressClip;  // a clip of content/sounds/; empty: the canvas's

  bool IsPressable() const;
  // What a tap on the control does; ignored when the control cannot be pressed.
  void Press();

  static void Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable).Field("pressClip", &Selectable::pressClip);
  }

 protected:
  virtual void OnPress() = 0;

 private:
  const std::string* PressClip() const;
};

}  // namespace fl

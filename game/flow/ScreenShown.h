#pragma once
// Runs the calls the content bound each time its object becomes active: a screen that fades
// in starts what it shows (the victory screen starts the reward wheel).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/PersistentCall.h"

class ScreenShown : public fl::Behaviour {
  FL_TYPE(ScreenShown, fl::Behaviour)
 public:
  std::vector<fl::PersistentCall> onShown;

  void OnEnable() override { fl::InvokeAll(onShown); }

  static void Reflect(fl::TypeBuilder<ScreenShown>& t) {
    t.Field("onShown", &ScreenShown::onShown);
  }
};

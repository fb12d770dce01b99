#pragma once
// Haptic pulses as the phone's vibration, through the page's navigator.vibrate: a light pulse
// buzzes kLightMs, a medium one kMediumMs, a heavy one kHeavyMs.
#include "engine/device/Haptics.h"

namespace fl::web {

class BrowserHaptics {
 public:
  static constexpr int kLightMs = 10;
  static constexpr int kMediumMs = 25;
  static constexpr int kHeavyMs = 40;

  // Makes the browser the haptics' motor.
  static void Install();
  static int Milliseconds(device::Haptics::Impact impact);
};

}  // namespace fl::web

#include "engine/web/BrowserHaptics.h"

#include "engine/web/BrowserImports.h"

namespace fl::web {

int BrowserHaptics::Milliseconds(device::Haptics::Impact impact) {
  switch (impact) {
    case device::Haptics::Impact::Light:
      return kLightMs;
    case device::Haptics::Impact::Medium:
      return kMediumMs;
    case device::Haptics::Impact::Heavy:
      return kHeavyMs;
  }
  return kLightMs;
}

void BrowserHaptics::Install() {
  device::Haptics::SetMotor(
      [](device::Haptics::Impact impact) { fl_browser_vibrate(Milliseconds(impact)); });
}

}  // namespace fl::web

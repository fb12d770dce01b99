#pragma once
// The integration's try-it-out scene script: five buttons that exercise the services by hand.
#include "engine/core/Behaviour.h"

namespace Tarvik::Client::Integration::Example {

class Example : public fl::Behaviour {
  FL_TYPE(Example, fl::Behaviour)
 public:
  void OnShowBannerButtonClick();
  void OnShowRewardButtonClick();
  void OnShowInterButtonClick();
  void OnSendLevelStartButtonClick();
  void OnSendLevelFinishButtonClick();

  static void Reflect(fl::TypeBuilder<Example>& t) {
    t.Operation("OnShowBannerButtonClick", &Example::OnShowBannerButtonClick)
        .Operation("OnShowRewardButtonClick", &Example::OnShowRewardButtonClick)
        .Operation("OnShowInterButtonClick", &Example::OnShowInterButtonClick)
        .Operation("OnSendLevelStartButtonClick", &Example::OnSendLevelStartButtonClick)
        .Operation("OnSendLevelFinishButtonClick", &Example::OnSendLevelFinishButtonClick);
  }
};

}  // namespace Tarvik::Client::Integration::Example

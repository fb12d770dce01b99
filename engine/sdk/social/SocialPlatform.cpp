#include "engine/sdk/social/SocialPlatform.h"

namespace fl::sdk {

void SocialPlatform::Init(InitCallback onInitComplete, HideCallback onHide) {
  onInit_ = std::move(onInitComplete);
  onHide_ = std::move(onHide);
  pending_ = true;
}

void SocialPlatform::ActivateApp() {
  if (!initialized_) return;
  ++activations_;
}

void SocialPlatform::Tick() {
  if (!pending_) return;
  pending_ = false;
  initialized_ = !failInitialisation;
  if (InitCallback cb = std::move(onInit_)) cb();
}

void SocialPlatform::Reset() {
  initialized_ = pending_ = false;
  activations_ = 0;
  failInitialisation = false;
  onInit_ = nullptr;
  onHide_ = nullptr;
}

}  // namespace fl::sdk

#include "game/crowd/CameraKick.h"

#include <cmath>

#include "engine/graphics/Ease.h"
#include "engine/time/Time.h"

FL_DEFINE_TYPE(CameraKick)

void CameraKick::Reflect(fl::TypeBuilder<CameraKick>& t) {
  t.Field("bigGain", &CameraKick::bigGain)
      .Field("kickDistance", &CameraKick::kickDistance)
      .Field("kickSeconds", &CameraKick::kickSeconds)
      .Field("shakeAmplitude", &CameraKick::shakeAmplitude)
      .Field("shakeSeconds", &CameraKick::shakeSeconds);
}

void CameraKick::Gained(int before, int after) {
  if (before < bigGain && after >= bigGain) kick_.Play(kickSeconds);
}

void CameraKick::Lost() {
  shake_.Play(shakeSeconds);
}

void CameraKick::LateUpdate() {
  fl::Camera* cam = GetComponent<fl::Camera>();
  if (!cam) return;
  const float dt = fl::Time::unscaledDeltaTime;
  kick_.Advance(dt);
  shake_.Advance(dt);
  fl::Vector3 offset = cam->transform().forward() * (kickDistance * fl::ease::Punch(kick_.share()));
  if (shake_.playing()) {
    shakeClock_ += dt;
    const float k = shakeAmplitude * (1 - shake_.share());
    offset += fl::Vector3(std::sin(shakeClock_ * 90) * k, std::cos(shakeClock_ * 70) * k, 0);
  }
  cam->drawOffset = offset;
}

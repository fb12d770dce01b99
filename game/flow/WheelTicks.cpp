#include "game/flow/WheelTicks.h"

#include "engine/audio/Sound.h"
#include "engine/core/CurrentWorld.h"
#include "engine/core/Math.h"
#include "engine/graphics/Ease.h"
#include "engine/time/Time.h"
#include "game/flow/SceneController.h"

FL_DEFINE_TYPE(WheelTicks)

void WheelTicks::Reflect(fl::TypeBuilder<WheelTicks>& t) {
  t.Field("pointer", &WheelTicks::pointer)
      .Field("bands", &WheelTicks::bands)
      .Field("hub", &WheelTicks::hub)
      .Field("tickScale", &WheelTicks::tickScale)
      .Field("tickSeconds", &WheelTicks::tickSeconds);
}

int WheelTicks::BandAt(float angle) {
  // A turn the other way round the dial is the same band: a pointer turned left (anticlockwise,
  // positive) stands in the bands left of the middle one.
  const int fromMiddle = 3 - SceneController::MultiplierFactor(angle);
  return kBands / 2 + (angle > 0 ? -fromMiddle : fromMiddle);
}

void WheelTicks::Start() {
  scene_ = fl::FindObjectOfType<SceneController>();
  for (size_t i = 0; i < bands_.size() && i < bands.size(); ++i)
    if (fl::GameObject* o = bands[i].get()) bands_[i] = {o, o->transform().localScale, {}};
  if (hub) hub_ = {hub, hub->transform().localScale, {}};
}

void WheelTicks::Pop(Popped& p) {
  p.pop.Play(tickSeconds);
}

void WheelTicks::Show(Popped& p, float dt) {
  fl::GameObject* o = p.object.get();
  if (!o) return;
  p.pop.Advance(dt);
  o->transform().localScale = fl::ease::Swollen(p.rest, tickScale * fl::ease::Punch(p.pop.share()));
}

void WheelTicks::LateUpdate() {
  // The wheel runs on real time, and so do its ticks.
  const float dt = fl::Time::unscaledDeltaTime;
  if (const fl::GameObject* p = pointer.get()) {
    float angle = fl::math::EulerAngles(p->transform().localRotation).z;
    if (angle > 180) angle -= 360;
    const int band = BandAt(angle);
    if (band_ >= 0 && band != band_) {
      ++ticks_;
      Pop(bands_[size_t(band)]);
      Pop(hub_);
      if (scene_) fl::Sound::Play(scene_->wheelClip, 0.6f);
    }
    band_ = band;
  }
  for (Popped& b : bands_)
    Show(b, dt);
  Show(hub_, dt);
}

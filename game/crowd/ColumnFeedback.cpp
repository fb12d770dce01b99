#include "game/crowd/ColumnFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/base/GameLayers.h"
#include "game/base/SceneState.h"
#include "game/crowd/CameraKick.h"
#include "game/crowd/PlayerController.h"

FL_DEFINE_TYPE(ColumnFeedback)

using fl::Vector3;

namespace {
// A label's own canvas: the object that is placed, shown and hidden.
fl::Transform& Holder(fl::Text& text) {
  fl::Transform* parent = text.transform().parent();
  return parent ? *parent : text.transform();
}

constexpr float kFlashAlpha = 0.45f;
constexpr float kFlashFade = 3;       // alpha per second
constexpr float kPopupAhead = 1.2f;   // at most this far ahead of the leader
constexpr float kPopupHeight = 1.6f;  // over the leader's feet
constexpr float kMergeSeconds = 0.3f;
constexpr float kStackStep = 0.55f;  // how far a new pop-up lifts the older ones
}  // namespace

void ColumnFeedback::Reflect(fl::TypeBuilder<ColumnFeedback>& t) {
  t.Field("popups", &ColumnFeedback::popups)
      .Field("flash", &ColumnFeedback::flash)
      .Field("trackFill", &ColumnFeedback::trackFill)
      .Field("kick", &ColumnFeedback::kick)
      .Field("gainColor", &ColumnFeedback::gainColor)
      .Field("lossColor", &ColumnFeedback::lossColor)
      .Field("popupSeconds", &ColumnFeedback::popupSeconds)
      .Field("popupRise", &ColumnFeedback::popupRise);
}

void ColumnFeedback::Start() {
  crowd_ = fl::FindObjectOfType<PlayerController>();
  for (const auto& p : popups)
    if (p) Holder(*p).gameObject().SetActive(false);
  if (flash) flash->alpha = 0;
  // The level is in place by now: the bar runs from the leader's start to the end line ahead.
  const PlayerController* crowd = crowd_.get();
  if (crowd && !crowd->soldiers.empty() && crowd->soldiers[0])
    startZ_ = crowd->soldiers[0]->transform().position().z;
  endZ_ = startZ_;
  const int endLayer = GameLayers::Get().endOfRun;
  for (const auto& o : gameObject().world().objects())
    if (o && o->layer == endLayer && o->activeInHierarchy()) {
      const float z = o->transform().position().z;
      if (z > startZ_ && (endZ_ == startZ_ || z < endZ_)) endZ_ = z;
    }
  if (trackFill) trackFill->fillAmount = 0;
}

void ColumnFeedback::LateUpdate() {
  const float dt = fl::Time::unscaledDeltaTime;
  StepPopups(dt);
  if (flash && flash->alpha > 0) flash->alpha = std::max(0.0f, flash->alpha - kFlashFade * dt);
  const PlayerController* crowd = crowd_.get();
  if (!crowd || crowd->soldiers.empty() || !crowd->soldiers[0]) return;
  const Vector3 leader = crowd->soldiers[0]->transform().position();
  ShowProgress(leader);
  const int units = int(crowd->soldiers.size()) - 1;
  const int value = crowd->reward;
  if (!seen_ || !SceneState::levelActive) {
    seen_ = true;
    units_ = units;
    value_ = value;
    return;
  }
  const int gained = units - units_, earned = value - value_;
  units_ = units;
  value_ = value;
  // A little above the column just ahead of the leader, where the player's eyes are: over the
  // middle of a long column a pop-up would rise under the score at the top of the screen.
  const float ahead = std::min(PlayerController::kSpacing * float(units) * 0.5f, kPopupAhead);
  const Vector3 at = leader + Vector3(0, kPopupHeight, ahead);
  if (crowd->startedEnding) {
    // Units leave for the finish now: only what they earn there is news.
    if (earned > 0) Pop(earned, true, at);
    return;
  }
  if (gained != 0) {
    Pop(gained, false, at);
    if (gained < 0 && crowd->lastLeftLost()) Loss();
  } else if (earned != 0) {
    Pop(earned, true, at);
  }
}

void ColumnFeedback::Pop(int amount, bool money, const Vector3& at) {
  if (popups.empty()) return;
  const size_t n = std::min(popups.size(), size_t(kMaxPopups));
  // Cones passing a gate one after another would stack a pop-up each on the same spot: while the
  // last one is fresh, a change of the same kind adds to it and starts its rise anew.
  size_t i = next_ % n;
  const size_t last = (next_ + n - 1) % n;
  const Live& prev = live_[last];
  const bool sameKind = prev.money == money && (prev.amount < 0) == (amount < 0);
  int before = 0;  // what this pop-up said before this change
  if (prev.age >= 0 && prev.age < kMergeSeconds && sameKind && popups[last]) {
    i = last;
    before = prev.amount;
    amount = fl::math::AddSaturated(amount, prev.amount);
  } else {
    next_ = i + 1;
    // The pop-ups still rising make room: each new one starts under them, so a run of losses
    // reads as a stack of numbers instead of one blot.
    for (size_t k = 0; k < n; ++k)
      if (k != i && live_[k].age >= 0) live_[k].from.y += kStackStep;
  }
  if (!money && kick) kick->Gained(before, amount);
  fl::Text* text = popups[i].get();
  if (!text) return;
  line_.assign(amount < 0 ? "-" : "+");
  if (money) line_.append("$");
  line_.append(std::to_string(std::abs(int64_t(amount))));
  text->text = line_;
  text->color = amount < 0 ? lossColor : gainColor;
  live_[i] = {0, at, amount, money};
  Holder(*text).gameObject().SetActive(true);
  Holder(*text).SetPosition(at);
}

void ColumnFeedback::StepPopups(float dt) {
  const size_t n = std::min(popups.size(), size_t(kMaxPopups));
  for (size_t i = 0; i < n; ++i) {
    Live& l = live_[i];
    fl::Text* text = popups[i].get();
    if (l.age < 0 || !text) continue;
    l.age += dt;
    const float f = popupSeconds > 0 ? l.age / popupSeconds : 1;
    if (f >= 1) {
      l.age = -1;
      Holder(*text).gameObject().SetActive(false);
      continue;
    }
    Holder(*text).SetPosition(l.from + Vector3(0, popupRise * f, 0));
    text->color.a = 1 - f * f;
  }
}

void ColumnFeedback::Loss() {
  if (flash) flash->alpha = kFlashAlpha;
  if (kick) kick->Lost();
}

void ColumnFeedback::ShowProgress(const Vector3& leader) {
  if (!trackFill || endZ_ <= startZ_) return;
  trackFill->fillAmount = std::clamp((leader.z - startZ_) / (endZ_ - startZ_), 0.0f, 1.0f);
}

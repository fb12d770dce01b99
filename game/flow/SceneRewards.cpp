// The victory screen's reward counter and multiplier wheel, and the revive from the loss
// screen. Nothing in the game starts the two routines by itself: the victory screen's content
// starts the wheel when the screen shows (StartMultiplier), and a control may start the counter.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/CurrentWorld.h"
#include "engine/core/Math.h"
#include "engine/time/Time.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"

namespace {
constexpr float kSwingDegrees = 90;    // the pointer swings to ±90°
constexpr float kSwingRate = 4;        // radians of the swing per real second
constexpr int kMoneyPerUnit = 10;      // the wheel pays per unit that reached the end
constexpr float kCounterSpan = 0.33f;  // seconds the counter takes between its first and last tick
constexpr long long kIntMax = std::numeric_limits<int>::max();

PlayerController* Crowd() {
  return fl::FindObjectOfType<PlayerController>();
}
}  // namespace

int SceneController::MultiplierFactor(float angle) {
  const float a = std::abs(angle);
  if (a < 25) return 3;
  if (a < 72) return 2;
  return 1;
}

void SceneController::StartRewardCounter() {
  StartCoroutine(rewardCounter());
}

void SceneController::StartMultiplier() {
  StartCoroutine(Multiplier());
}

fl::Routine SceneController::rewardCounter() {
  PlayerController* crowd = Crowd();
  const int z = crowd ? int(crowd->battleSoldiers.size()) : 0;
  int n = 0;
  co_await fl::RealSeconds(2.6f);
  if (crowd) crowd->PlaySound(counterSound, 0.25f, 1, false);
  for (int i = 0; i < z; ++i) {
    // The first tick's sound is the one just played.
    if (crowd && i > 0) crowd->PlaySound(counterSound, 0.25f, 1, false);
    n += kMoneyPerUnit;
    if (rewardText) rewardText->text = std::to_string(n);
    // The ticks are spread over a third of a second; with a single tick there is nothing to
    // wait between (the spread would divide by zero).
    if (z > 1) co_await fl::RealSeconds(kCounterSpan / float(z - 1));
  }
}

fl::Routine SceneController::Multiplier() {
  PlayerController* crowd = Crowd();
  const long long n = (crowd ? crowd->endedWith : 0) * (long long)kMoneyPerUnit;
  float t = 0;
  // The pointer's passing from band to band is WheelTicks' to show and sound.
  while (!multiplied) {
    const float angle = std::sin(t) * kSwingDegrees;
    if (multArrow) multArrow->transform().localRotation = fl::math::Euler(0, 0, angle);
    const int factor = MultiplierFactor(angle);
    extraReward = int(std::min<long long>(n * factor, kIntMax));
    if (multText) multText->text = "+" + std::to_string(extraReward);
    // Real time: the wheel swings at the same pace whatever the time scale, 0 included.
    t += fl::Time::unscaledDeltaTime * kSwingRate;
    co_await fl::NextFrame();
  }
}

void SceneController::RewardedMultiplierButton() {
  multiplied = true;
}

void SceneController::GetExtraRewardCallback() {
  if (reloading) return;  // the bonus is paid once
  money = fl::math::AddSaturated(money, extraReward);
  SaveData();
  RestartScene(true);
}

void SceneController::ReviveButton() {
  ReviveCallback();
}

void SceneController::ReviveCallback() {
  AddToFadeIn(continueScreen.get());
  AddToFadeIn(price.get());
  AddToFadeOut(lossScreen.get());
  revived = true;
  if (PlayerController* crowd = Crowd()) crowd->Revive();
}

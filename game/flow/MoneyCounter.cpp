#include "game/flow/MoneyCounter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/graphics/Ease.h"
#include "engine/time/Time.h"
#include "game/flow/SceneController.h"

FL_DEFINE_TYPE(MoneyCounter)

using fl::Vector2;

namespace {
constexpr float kGoldenAngle = 2.39996323f;  // radians: burst directions that never line up
constexpr float kGrowShare = 0.12f;          // of its flight a coin takes to grow to full size
constexpr float kShrinkAtEnd = 0.35f;        // how much smaller a coin is as it lands

// The share of the way from `a` to `b`, unclamped (the burst may take a coin past either).
Vector2 Along(const Vector2& a, const Vector2& b, float f) {
  return a + (b - a) * f;
}
}  // namespace

void MoneyCounter::Reflect(fl::TypeBuilder<MoneyCounter>& t) {
  t.Field("SC", &MoneyCounter::SC)
      .Field("coins", &MoneyCounter::coins)
      .Field("from", &MoneyCounter::from)
      .Field("to", &MoneyCounter::to)
      .Field("cover", &MoneyCounter::cover)
      .Field("flightSeconds", &MoneyCounter::flightSeconds)
      .Field("stagger", &MoneyCounter::stagger)
      .Field("spread", &MoneyCounter::spread)
      .Field("landPop", &MoneyCounter::landPop)
      .Field("popSeconds", &MoneyCounter::popSeconds);
}

void MoneyCounter::Start() {
  if (to) rest_ = to->transform().localScale;
  for (const auto& c : coins)
    if (c) c->gameObject().SetActive(false);
  const int money = SC ? SC->money : 0;
  Show(shownBefore >= 0 ? std::min(shownBefore, money) : money);
}

bool MoneyCounter::Covered() const {
  constexpr float kSeeThrough = 0.3f;  // a cover fainter than this lets the coins be seen
  return cover && cover->gameObject().activeInHierarchy() && cover->alpha > kSeeThrough;
}

void MoneyCounter::LateUpdate() {
  // The interface's clock: coins fly at their pace whatever the game's speed.
  const float dt = fl::Time::unscaledDeltaTime;
  const int money = SC ? SC->money : shown_;
  if (flying_) {
    target_ = money;
    Fly(dt);
  } else if (money < shown_) {
    Show(money);
  } else if (money > shown_ && !Covered() && !coins.empty() && from && to) {
    flying_ = true;
    start_ = shown_;
    target_ = money;
    count_ = size_t(std::min<long long>((long long)money - shown_, (long long)coins.size()));
    landed_ = 0;
    age_ = 0;
    Fly(0);
  } else if (money > shown_ && !Covered()) {
    Show(money);  // nothing to fly with
  }
  pop_.Advance(dt);
  if (to)
    to->transform().localScale = fl::ease::Swollen(rest_, landPop * fl::ease::Punch(pop_.share()));
}

void MoneyCounter::Fly(float dt) {
  age_ += dt;
  // Spent below where the count began: the flight has nothing left to bring.
  bool done = target_ < start_;
  size_t landed = 0;
  for (size_t k = 0; k < count_; ++k) {
    const float share = (age_ - float(k) * stagger) / std::max(flightSeconds, 1e-3f);
    fl::RectTransform* coin = coins[k].get();
    const bool inFlight = !done && share >= 0 && share < 1;
    if (share >= 1) ++landed;
    if (!coin) continue;
    if (coin->gameObject().activeSelf() != inFlight) coin->gameObject().SetActive(inFlight);
    if (inFlight) PlaceCoin(k, share);
  }
  if (landed > landed_) pop_.Play(popSeconds);
  landed_ = landed;
  if (done || landed_ >= count_) {
    flying_ = false;
    for (size_t k = 0; k < count_; ++k)
      if (coins[k]) coins[k]->gameObject().SetActive(false);
    Show(target_);
    return;
  }
  const long long gained = (long long)(target_ - start_) * (long long)landed_ / (long long)count_;
  Show(start_ + int(gained));
}

void MoneyCounter::PlaceCoin(size_t k, float share) {
  fl::RectTransform* coin = coins[k].get();
  const fl::RectTransform& a = *from;
  const fl::RectTransform& b = *to;
  // Drawn in towards the counter, after a burst outwards that is gone by the time it lands.
  const float f = fl::ease::InQuad(share);
  const float angle = float(k) * kGoldenAngle;
  const float reach = spread * (0.55f + 0.45f * std::fmod(float(k) * 0.618034f, 1.0f));
  const Vector2 burst =
      Vector2(std::cos(angle), std::sin(angle)) * (reach * fl::ease::Punch(share));
  coin->anchorMin = Along(a.anchorMin, b.anchorMin, f);
  coin->anchorMax = Along(a.anchorMax, b.anchorMax, f);
  coin->anchoredPosition = Along(a.anchoredPosition, b.anchoredPosition, f) + burst;
  const float size = std::min(1.0f, share / kGrowShare) * (1 - kShrinkAtEnd * f);
  coin->transform().localScale = {size, size, 1};
}

void MoneyCounter::Show(int figure) {
  shown_ = figure;
  shownBefore = figure;
  fl::Text* text = GetComponent<fl::Text>();
  if (!text) return;
  const auto [end, error] = std::to_chars(digits_.data(), digits_.data() + digits_.size(), figure);
  if (error == std::errc()) text->text.assign(digits_.data(), end);
}

#include "game/flow/UpgradeCard.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"
#include "game/flow/SceneController.h"

FL_DEFINE_TYPE(UpgradeCard)

namespace {
constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeWidth = 16;  // reference pixels
constexpr float kNoticeSeconds = 1.4f;
constexpr float kNoticeFade = 0.3f;
}  // namespace

void UpgradeCard::Reflect(fl::TypeBuilder<UpgradeCard>& t) {
  t.Field("index", &UpgradeCard::index)
      .Field("SC", &UpgradeCard::SC)
      .Field("card", &UpgradeCard::card)
      .Field("icon", &UpgradeCard::icon)
      .Field("priceBack", &UpgradeCard::priceBack)
      .Field("price", &UpgradeCard::price)
      .Field("coin", &UpgradeCard::coin)
      .Field("notice", &UpgradeCard::notice)
      .Field("greyed", &UpgradeCard::greyed)
      .Field("maxColor", &UpgradeCard::maxColor)
      .Operation("Pressed", &UpgradeCard::Pressed);
}

void UpgradeCard::Start() {
  if (card) cardColor_ = card->color;
  if (icon) iconColor_ = icon->color;
  if (priceBack) backColor_ = priceBack->color;
  if (price) {
    priceColor_ = price->color;
    if (const auto* rt = price->gameObject().GetComponent<fl::RectTransform>())
      priceHome_ = rt->anchoredPosition;
  }
  if (const auto* rt = gameObject().GetComponent<fl::RectTransform>()) home_ = rt->anchoredPosition;
  started_ = true;
  Show(Now());
}

UpgradeCard::State UpgradeCard::Now() const {
  const SceneController* sc = SC.get();
  if (!sc || index < 0) return State::Affordable;
  const auto i = size_t(index);
  if (i < sc->upgradeLevels.size() && i < sc->maxLevels.size() &&
      sc->upgradeLevels[i] >= sc->maxLevels[i])
    return State::Max;
  if (i < sc->upgradePrices.size() && sc->money < sc->upgradePrices[i]) return State::TooDear;
  return State::Affordable;
}

void UpgradeCard::LateUpdate() {
  const State now = Now();
  if (now != shown_) Show(now);
  const float dt = fl::Time::unscaledDeltaTime;
  if (shake_ > 0) {
    shake_ = std::max(0.0f, shake_ - dt);
    if (auto* rt = gameObject().GetComponent<fl::RectTransform>()) {
      const float k = shake_ / kShakeSeconds;
      rt->anchoredPosition.x = home_.x + std::sin(shake_ * 60) * kShakeWidth * k;
    }
  }
  if (noticeLeft_ > 0) {
    noticeLeft_ = std::max(0.0f, noticeLeft_ - dt);
    if (notice) notice->alpha = std::min(1.0f, noticeLeft_ / kNoticeFade);
  }
}

void UpgradeCard::Pressed() {
  if (Now() != State::TooDear) return;
  shake_ = kShakeSeconds;
  noticeLeft_ = kNoticeSeconds;
  if (notice) notice->alpha = 1;
}

void UpgradeCard::Show(State s) {
  if (!started_) return;
  shown_ = s;
  const bool dear = s == State::TooDear, max = s == State::Max;
  if (card) card->color = dear ? cardColor_ * greyed : cardColor_;
  if (icon) {
    icon->color = iconColor_;
    if (dear) icon->color.a *= 0.5f;
  }
  if (priceBack) {
    priceBack->color = dear ? backColor_ * greyed : backColor_;
    // At the top there is nothing to press for: no button face under the word.
    if (max) priceBack->color.a = 0;
  }
  if (coin) coin->SetActive(!max);
  if (price) {
    price->color = max ? maxColor : priceColor_;
    if (auto* rt = price->gameObject().GetComponent<fl::RectTransform>())
      rt->anchoredPosition = max ? fl::Vector2(0, priceHome_.y) : priceHome_;
  }
}

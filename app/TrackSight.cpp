#include "app/TrackSight.h"

#include <algorithm>
#include <cmath>

#include "game/base/GameLayers.h"
#include "game/crowd/PlayerController.h"

namespace {
constexpr float kSteerRange = PlayerController::kSteerRange;
constexpr float kStep = 0.1f;
}  // namespace

void TrackSight::Look(const BotTargets& targets, const fl::Vector3& leader, size_t columnLength,
                      float ahead) {
  // The whole column passes whatever lies between its leader and its front, so everything from
  // just behind the leader to a little past the front matters.
  const float front = leader.z + PlayerController::kSpacing * float(columnLength);
  const float from = leader.z - 1;
  const float to = front + ahead;
  const GameLayers& layers = GameLayers::Get();
  things_.clear();
  for (const auto& ref : targets.objects()) {
    const fl::GameObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    const fl::Vector3 p = o->transform().position();
    if (p.z < from || p.z > to) continue;
    const BotTargets::Sense sense = BotTargets::SenseOf(*o, p.x);
    if (sense.weight == 0) continue;
    if (o->layer == layers.unit && p.z < front - 0.5f) continue;  // ours
    const float nearness = 1.0f / (1.0f + 0.15f * std::max(0.0f, p.z - leader.z));
    const float half = std::abs(o->transform().lossyScale().x) * 0.5f + sense.reach;
    things_.push_back({sense.x, half, sense.weight * nearness});
  }
}

float TrackSight::Score(float x, float from) const {
  float score = -0.05f * std::abs(x - from);  // all else equal, stay put
  for (const Thing& t : things_) {
    const float d = std::max(0.0f, std::abs(x - t.x) - t.halfWidth);
    score += t.weight > 0 ? t.weight * std::exp(-d * d * 2) : (d < 0.6f ? t.weight : 0);
  }
  return score;
}

float TrackSight::Best(float from) const {
  float best = from, bestScore = -1e9f;
  for (float x = -kSteerRange; x <= kSteerRange + 1e-3f; x += kStep) {
    const float score = Score(x, from);
    if (score > bestScore) {
      bestScore = score;
      best = x;
    }
  }
  return best;
}

const std::vector<TrackSight::Peak>& TrackSight::Peaks(float from) {
  scores_.clear();
  for (float x = -kSteerRange; x <= kSteerRange + 1e-3f; x += kStep)
    scores_.push_back(Score(x, from));
  peaks_.clear();
  const size_t n = scores_.size();
  for (size_t i = 0; i < n; ++i) {
    const bool aboveLeft = i == 0 || scores_[i] > scores_[i - 1];
    const bool notBelowRight = i + 1 == n || scores_[i] >= scores_[i + 1];
    if (aboveLeft && notBelowRight) peaks_.push_back({-kSteerRange + kStep * float(i), scores_[i]});
  }
  std::stable_sort(peaks_.begin(), peaks_.end(),
                   [](const Peak& a, const Peak& b) { return a.score > b.score; });
  return peaks_;
}

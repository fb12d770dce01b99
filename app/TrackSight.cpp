#include "app/TrackSight.h"

#include <algorithm>
#include <cmath>

#include "game/base/GameLayers.h"
#include "game/crowd/PlayerController.h"
#include "game/icecream/IceCreamController.h"

namespace {
constexpr float kSteerRange = PlayerController::kSteerRange;
constexpr float kStep = 0.1f;
constexpr float kLeaderAhead = 12;       // world units before the leader
constexpr float kNoTimeToSwerve = 2.5f;  // world units before the leader
constexpr float kTreatPerCone = 0.125f;
}  // namespace

void TrackSight::Look(const BotTargets& targets, const Column& column, float ahead) {
  const fl::Vector3 leader = column.soldiers[0]->transform().position();
  // The whole column passes whatever lies between its leader and its front, so everything from
  // just behind the leader to a little past the front matters.
  const float front = leader.z + PlayerController::kSpacing * float(column.soldiers.size());
  const auto inColumn = [&column](const fl::GameObject* o) {
    for (const auto& entry : column.soldiers)
      if (entry.get() == o) return true;
    return false;
  };
  // A gate or a machine adds to every cone of the column: the more cones, the more it is worth
  // beside a single cone.
  int cones = 0;
  for (const auto& entry : column.soldiers)
    cones += entry && entry->GetComponent<IceCreamController>() ? 1 : 0;
  const float perCone = 1 + float(cones) * kTreatPerCone;
  const float from = leader.z - 1;
  const float to = front + ahead;
  const GameLayers& layers = GameLayers::Get();
  leaderZ_ = leader.z;
  front_ = front;
  things_.clear();
  for (const auto& ref : targets.objects()) {
    const fl::GameObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    const fl::Vector3 p = o->transform().position();
    if (p.z < from || p.z > to) continue;
    const BotTargets::Sense sense = BotTargets::SenseOf(*o, p.x);
    if (sense.weight == 0) continue;
    // What stops only the leader matters once the leader is near it, however long the column.
    if (sense.leaderOnly && p.z > leader.z + kLeaderAhead) continue;
    if (o->layer == layers.unit && inColumn(o)) continue;  // ours
    const float nearness = 1.0f / (1.0f + 0.15f * std::max(0.0f, p.z - leader.z));
    const float half = std::abs(o->transform().lossyScale().x) * 0.5f + sense.reach;
    const float weight = sense.weight * (sense.forEveryCone ? perCone : 1) * nearness;
    things_.push_back({sense.x, half, weight, p.z, sense.leaderOnly});
  }
}

float TrackSight::Score(float x, float from) const {
  float score = -0.05f * std::abs(x - from);  // all else equal, stay put
  for (const Thing& t : things_) {
    const float d = std::max(0.0f, std::abs(x - t.x) - t.halfWidth);
    if (t.weight > 0) {
      score += t.weight * std::exp(-d * d * 2);
      continue;
    }
    // Beside the column, or right in front of a leader it stops, there is no going round it:
    // the way there crosses it.
    const bool inFront = t.leaderOnly ? t.z - leaderZ_ < kNoTimeToSwerve : t.z < front_ + 0.5f;
    // (A column already in its way only gets out.)
    const bool clearNow = std::abs(from - t.x) - t.halfWidth >= 0.6f;
    const float nearestOnTheWay = std::clamp(t.x, std::min(x, from), std::max(x, from));
    const float way = std::max(0.0f, std::abs(nearestOnTheWay - t.x) - t.halfWidth);
    if (d < 0.6f || (inFront && clearNow && way < 0.6f)) score += t.weight;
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

#include "app/GreedyBot.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "game/base/GameLayers.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"

namespace {

constexpr float kSteerRange = PlayerController::kSteerRange;
constexpr float kDragScale = PlayerController::kDragScale;

// The start layer is up and nothing covers it or sits over it.
bool StartScreenUp(const SceneController& scene) {
  const bool covered = scene.blackout && scene.blackout->gameObject().activeInHierarchy() &&
                       scene.blackout->alpha > 0.1f;
  return !covered && scene.startButton && scene.startButton->gameObject().activeInHierarchy() &&
         scene.startButton->alpha > 0.9f && scene.startButton->blocksRaycasts;
}

}  // namespace

void GreedyBot::Act(fl::World& world) {
  SceneController* scene = scene_.Get(world);
  PlayerController* crowd = crowd_.Get(world);
  if (!scene || !crowd) return;

  if (!SceneController::levelActive) {
    if (holding_) {
      fl::Input::Release();
      holding_ = false;
    }
    dragged_ = 0;
    // Money is spent on the start screen, before the start is pressed.
    if (StartScreenUp(*scene) && shopper_.Act(world, *scene)) return;
    screens_.Act(world);
    return;
  }

  screens_.Act(world);  // gives up on a level that never ends
  if (!crowd->battleSoldiers.empty()) {
    TapInBattle();
    return;
  }
  if (crowd->soldiers.empty() || !crowd->soldiers[0]) return;
  targets_.Update(world);
  Steer(crowd->soldiers[0]->transform().position(), crowd->soldiers.size());
}

void GreedyBot::TapInBattle() {
  // A finger taps: down for a few frames, up, and down again a little later, at the unsteady
  // rhythm of a person keeping the battle fast (three and a half taps a second).
  static constexpr int kRhythm[] = {17, 15, 19, 16, 18};
  static constexpr int kHoldFrames = 4;
  if (holding_ && ++heldFrames_ >= kHoldFrames) {
    fl::Input::Release();
    holding_ = false;
  }
  if (--framesToTap_ > 0) return;
  if (holding_) fl::Input::Release();  // a finger still down from steering lifts first
  fl::Input::Press({fl::Screen::width * 0.5f, fl::Screen::height * 0.4f});
  holding_ = true;
  heldFrames_ = 0;
  framesToTap_ = kRhythm[taps_++ % std::size(kRhythm)];
}

void GreedyBot::Steer(const fl::Vector3& leader, size_t columnLength) {
  const float w = float(fl::Screen::width);
  if (!holding_) {
    fl::Input::Press({w * 0.5f, fl::Screen::height * 0.3f});
    holding_ = true;
    return;  // the frame a press begins moves nothing
  }
  const float want = ChooseX(leader, columnLength);
  const float shift = std::clamp(want, -kSteerRange, kSteerRange) - dragged_;
  const float dx = shift * w / kDragScale;
  fl::Vector3 at = fl::Input::mousePosition();
  // Keep the finger on the screen: re-grip in the middle when it would run off an edge.
  if (at.x + dx < 0 || at.x + dx > w) {
    fl::Input::Release();
    holding_ = false;
    return;
  }
  fl::Input::Move({at.x + dx, at.y});
  dragged_ = std::clamp(dragged_ + shift, -kSteerRange, kSteerRange);
}

float GreedyBot::ChooseX(const fl::Vector3& leader, size_t columnLength) {
  // The whole column passes whatever lies between its leader and its front, so everything from
  // just behind the leader to a little past the front matters.
  const float front = leader.z + PlayerController::kSpacing * float(columnLength);
  const float from = leader.z - 1;
  const float to = front + 12;
  const GameLayers& layers = GameLayers::Get();
  std::vector<Thing>& things = things_;
  things.clear();
  for (const auto& ref : targets_.objects()) {
    const fl::GameObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    const fl::Vector3 p = o->transform().position();
    if (p.z < from || p.z > to) continue;
    const BotTargets::Sense sense = BotTargets::SenseOf(*o, p.x);
    if (sense.weight == 0) continue;
    if (o->layer == layers.unit && p.z < front - 0.5f) continue;  // ours
    const float nearness = 1.0f / (1.0f + 0.15f * std::max(0.0f, p.z - leader.z));
    const float half = std::abs(o->transform().lossyScale().x) * 0.5f + sense.reach;
    things.push_back({sense.x, half, sense.weight * nearness});
  }
  float best = dragged_, bestScore = -1e9f;
  for (float x = -kSteerRange; x <= kSteerRange + 1e-3f; x += 0.1f) {
    float score = -0.05f * std::abs(x - dragged_);  // all else equal, stay put
    for (const Thing& t : things) {
      const float d = std::max(0.0f, std::abs(x - t.x) - t.halfWidth);
      score += t.weight > 0 ? t.weight * std::exp(-d * d * 2) : (d < 0.6f ? t.weight : 0);
    }
    if (score > bestScore) {
      bestScore = score;
      best = x;
    }
  }
  return best;
}

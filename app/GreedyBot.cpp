#include "app/GreedyBot.h"

#include <iterator>

#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"

BotShopper::Buy GreedyBot::Shop(const BotShopper::Shelf& s) {
  constexpr int kUpgradesPerSkin = 3;
  const bool wantsSkin = !s.upgradeLeft || s.skinsOwned * kUpgradesPerSkin <= s.upgradesBought;
  if (s.skinsOwned < s.skins && wantsSkin)
    return s.money >= SceneController::kSkinPrice ? BotShopper::Buy::Skin
                                                  : BotShopper::Buy::Nothing;  // saving up
  return s.cheapestUpgrade >= 0 ? BotShopper::Buy::Upgrade : BotShopper::Buy::Nothing;
}

namespace {
constexpr float kClearlyBetter = 0.5f;  // of the sight's score: about half a cone close ahead
}  // namespace

int GreedyBot::TapWait() {
  // The unsteady rhythm of a person keeping the battle fast.
  static constexpr int kRhythm[] = {17, 15, 19, 16, 18};
  return kRhythm[taps_++ % std::size(kRhythm)];
}

void GreedyBot::Steer(fl::World& world, const PlayerController& crowd) {
  targets_.Update(world);
  if (!finger_.down()) {
    finger_.SteerTo(0);  // goes down; the frame a press begins moves nothing
    return;
  }
  sight_.Look(targets_, crowd, 12);
  const float from = finger_.dragged();
  const float best = sight_.Best(from);
  if (sight_.Score(best, from) > sight_.Score(aim_, from) + kClearlyBetter) aim_ = best;
  finger_.SteerTo(aim_);
}

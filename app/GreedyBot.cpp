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
  sight_.Look(targets_, crowd.soldiers[0]->transform().position(), crowd.soldiers.size(), 12);
  finger_.SteerTo(sight_.Best(finger_.dragged()));
}

#include "app/BotShopper.h"

#include <algorithm>
#include <iterator>

#include "app/InputRecorder.h"
#include "app/ScreenPresser.h"
#include "game/flow/SceneController.h"

namespace {

const char* const kUpgradeCards[] = {"UpgradeSword", "UpgradeShield", "UpgradeHelmet",
                                     "UpgradeUnits"};
constexpr int kUpgradesPerSkin = 3;

bool Shown(const fl::Ref<fl::CanvasGroup>& g) {
  return g && g->gameObject().activeInHierarchy() && g->alpha > 0.9f;
}

}  // namespace

bool BotShopper::Act(fl::World& world, SceneController& scene) {
  if (sceneLoad_ != world.sceneLoads()) {
    sceneLoad_ = world.sceneLoads();
    step_ = Step::Choose;
    waitFrames_ = ScreenPresser::kReactionFrames;
  }
  if (step_ == Step::Done) return false;
  if (--waitFrames_ > 0) return true;
  waitFrames_ = ScreenPresser::kReactionFrames;
  switch (step_) {
    case Step::Choose:
      step_ = Choose(world, scene);
      break;
    case Step::Buy:
      if (Shown(scene.shopCanvas))  // else still fading in
        step_ = InputRecorder::Click(world, "BuySkinBtn") ? Step::Watch : Step::Close;
      break;
    case Step::Watch:
      if (!scene.drawing()) step_ = Step::Close;  // the highlights run for about five seconds
      break;
    case Step::Close:
      InputRecorder::Click(world, "CloseShopButton");
      step_ = Step::Choose;
      break;
    case Step::Done:
      break;
  }
  return step_ != Step::Done;
}

BotShopper::Step BotShopper::Choose(fl::World& world, const SceneController& scene) {
  // Nothing under the shop can be pressed until it has gone.
  if (scene.shopCanvas && scene.shopCanvas->gameObject().activeInHierarchy()) return Step::Choose;
  int bought = 0;
  for (int level : scene.upgradeLevels)
    bought += level;
  const size_t skins =
      std::min(scene.PurchasedSkins.size(), size_t(std::max(scene.NumberOfSkins, 0)));
  const int owned =
      int(std::count_if(scene.PurchasedSkins.begin(), scene.PurchasedSkins.begin() + long(skins),
                        [](int v) { return v >= 1; }));
  int cheapest = -1;
  bool upgradeLeft = false;
  for (size_t i = 0; i < scene.upgradeLevels.size() && i < std::size(kUpgradeCards); ++i) {
    const bool atMax = i < scene.maxLevels.size() && scene.upgradeLevels[i] >= scene.maxLevels[i];
    const int price = i < scene.upgradePrices.size() ? scene.upgradePrices[i] : 0;
    upgradeLeft = upgradeLeft || !atMax;
    if (atMax || price > scene.money) continue;
    if (cheapest < 0 || price < scene.upgradePrices[size_t(cheapest)]) cheapest = int(i);
  }
  const bool wantsSkin = !upgradeLeft || owned * kUpgradesPerSkin <= bought;
  if (owned < int(skins) && wantsSkin) {
    // Saving up for the next skin.
    if (scene.money < SceneController::kSkinPrice) return Step::Done;
    return InputRecorder::Click(world, "ShopButton") ? Step::Buy : Step::Done;
  }
  if (cheapest < 0) return Step::Done;
  return InputRecorder::Click(world, kUpgradeCards[cheapest]) ? Step::Choose : Step::Done;
}

#include "app/BotShopper.h"

#include <algorithm>
#include <iterator>

#include "app/InputRecorder.h"
#include "app/ScreenPresser.h"
#include "game/flow/SceneController.h"

namespace {

const char* const kUpgradeCards[] = {"UpgradeSword", "UpgradeShield", "UpgradeHelmet",
                                     "UpgradeUnits"};

bool Shown(const fl::Ref<fl::CanvasGroup>& g) {
  return g && g->gameObject().activeInHierarchy() && g->alpha > 0.9f;
}

}  // namespace

bool BotShopper::Act(fl::World& world, SceneController& scene) {
  if (sceneLoad_ != world.sceneLoads()) {
    sceneLoad_ = world.sceneLoads();
    step_ = Step::Choose;
    waitFrames_ = ScreenPresser::kReactionFrames;
    purchases_ = 0;
  }
  if (step_ == Step::Done) return false;
  if (--waitFrames_ > 0) return true;
  waitFrames_ = ScreenPresser::kReactionFrames;
  switch (step_) {
    case Step::Choose:
      step_ = Choose(world, scene);
      break;
    case Step::Buy:
      // The shop offers the skin for money when there is enough of it, else for free.
      if (Shown(scene.shopCanvas)) {  // else still fading in
        const bool pressed =
            InputRecorder::Click(world, "BuySkinBtn") || InputRecorder::Click(world, "AdSkinBtn");
        step_ = pressed ? Step::Watch : Step::Close;
        purchases_ += pressed ? 1 : 0;
      }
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

BotShopper::Shelf BotShopper::Read(const SceneController& scene, int purchases) {
  Shelf shelf;
  shelf.money = scene.money;
  shelf.level = SceneController::level;
  shelf.purchases = purchases;
  for (int level : scene.upgradeLevels)
    shelf.upgradesBought += level;
  const size_t skins =
      std::min(scene.PurchasedSkins.size(), size_t(std::max(scene.NumberOfSkins, 0)));
  shelf.skins = int(skins);
  shelf.skinsOwned =
      int(std::count_if(scene.PurchasedSkins.begin(), scene.PurchasedSkins.begin() + long(skins),
                        [](int v) { return v >= 1; }));
  shelf.leftToBuy = long(shelf.skins - shelf.skinsOwned) * SceneController::kSkinPrice;
  for (size_t i = 0; i < scene.upgradeLevels.size() && i < std::size(kUpgradeCards); ++i) {
    const bool atMax = i < scene.maxLevels.size() && scene.upgradeLevels[i] >= scene.maxLevels[i];
    const int price = i < scene.upgradePrices.size() ? scene.upgradePrices[i] : 0;
    shelf.upgradeLeft = shelf.upgradeLeft || !atMax;
    if (!atMax && (shelf.nextPrice == 0 || price < shelf.nextPrice)) shelf.nextPrice = price;
    for (int l = scene.upgradeLevels[i]; i < scene.maxLevels.size() && l < scene.maxLevels[i]; ++l)
      shelf.leftToBuy += SceneController::UpgradePrice(l);
    if (atMax || price > scene.money) continue;
    if (shelf.cheapestUpgrade < 0 || price < scene.upgradePrices[size_t(shelf.cheapestUpgrade)])
      shelf.cheapestUpgrade = int(i);
  }
  return shelf;
}

BotShopper::Step BotShopper::Choose(fl::World& world, const SceneController& scene) {
  // Nothing under the shop can be pressed until it has gone.
  if (scene.shopCanvas && scene.shopCanvas->gameObject().activeInHierarchy()) return Step::Choose;
  const Shelf shelf = Read(scene, purchases_);
  switch (rule_(shelf)) {
    case Buy::Skin:
      return InputRecorder::Click(world, "ShopButton") ? Step::Buy : Step::Done;
    case Buy::Upgrade:
      if (shelf.cheapestUpgrade < 0 ||
          !InputRecorder::Click(world, kUpgradeCards[shelf.cheapestUpgrade]))
        return Step::Done;
      ++purchases_;
      return Step::Choose;
    case Buy::Nothing:
      break;
  }
  return Step::Done;
}

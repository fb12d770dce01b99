// The skin shop and skin ownership. The player never picks the skin to buy: a purchase draws one
// of the skins not yet owned in a run of highlights across the shop's grid and gives that one.
// Each cell of the grid is a SkinPurchaseSetup; owned cells are toggles of one group, and the
// toggle that is on is the skin worn.
#include "engine/core/Random.h"
#include "engine/store/Store.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/SceneController.h"
#include "game/flow/SkinPurchaseSetup.h"

namespace {
constexpr int kSteadyHighlights = 13;  // the first highlights come at an even pace
constexpr float kFirstWait = 0.1f;     // seconds each of them shows
constexpr float kSlowdown = 0.04f;     // each later one shows this much longer than the one before
}  // namespace

size_t SceneController::SkinCount() const {
  return std::min(size_t(std::max(NumberOfSkins, 0)), PurchasedSkins.size());
}

void SceneController::OpenShop() {
  AddToFadeIn(shopCanvas.get());
  AddToFadeOut(GetSkinPopup.get());
  CheckShopBtns();
}

void SceneController::CheckShopBtns() {
  const bool canPay = money >= kSkinPrice;
  if (adSkinBtn) adSkinBtn->SetActive(!canPay);
  if (buySkinBtn) buySkinBtn->SetActive(canPay);
}

void SceneController::CloseShop() {
  if (!inAnimation) AddToFadeOut(shopCanvas.get());
}

void SceneController::BuyRandomSkin(bool withVid) {
  if (inAnimation) return;
  std::vector<int> unOwned;
  for (size_t i = 0; i < SkinCount(); ++i)
    if (PurchasedSkins[i] == 0) unOwned.push_back(int(i));
  if (unOwned.empty()) return;
  if (money < kSkinPrice && !withVid) return;
  if (!withVid) {
    money -= kSkinPrice;
    SaveData();
  }
  StartCoroutine(GetRandomSkin(std::move(unOwned)));
}

fl::Routine SceneController::GetRandomSkin(std::vector<int> unOwnedSkins) {
  inAnimation = true;
  size_t z = 0;
  if (unOwnedSkins.size() > 1) {
    const int count = int(unOwnedSkins.size());
    int previous = -1;
    for (int n = 0; n < kDrawHighlights; ++n) {
      int pick = fl::Random::Range(0, count);
      while (pick == previous)
        pick = fl::Random::Range(0, count);
      previous = pick;
      z = size_t(pick);
      fl::Image* highlight = nullptr;
      if (size_t(unOwnedSkins[z]) < forRandom.size())
        highlight = forRandom[size_t(unOwnedSkins[z])].get();
      if (highlight) highlight->gameObject().SetActive(true);
      const float extra = float(std::clamp(n - (kSteadyHighlights - 1), 0, 100));
      co_await fl::Seconds(kFirstWait + kSlowdown * extra);
      // The cell may have gone with the shop while we waited.
      if (size_t(unOwnedSkins[z]) < forRandom.size())
        if (fl::Image* h = forRandom[size_t(unOwnedSkins[z])].get())
          h->gameObject().SetActive(false);
    }
  }
  GiveSkin(unOwnedSkins[z]);
  inAnimation = false;
}

void SceneController::GiveSkin(int skin) {
  if (size_t(skin) >= forRandom.size() || !forRandom[size_t(skin)]) return;
  fl::Transform* cell = forRandom[size_t(skin)]->transform().parent();
  if (!cell) return;
  if (auto* setup = cell->gameObject().GetComponent<SkinPurchaseSetup>()) setup->PurchaseSkin();
}

void SceneController::SaveSkinsInfo() {
  fl::Store& store = Progress();
  for (size_t i = 0; i < SkinCount(); ++i)
    store.SetInt(save_keys::Skin(i), PurchasedSkins[i]);
  store.Save();
  EquipedSkin();
}

void SceneController::EquipedSkin() {
  EquipedSkinNumber = -1;
  for (size_t i = 0; i < SkinCount(); ++i)
    if (PurchasedSkins[i] == 1) {
      EquipedSkinNumber = int(i);
      return;
    }
}

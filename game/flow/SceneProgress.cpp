// Saved progress and the two switches. The scene controller is the only reader and writer of
// the store; everything is loaded once per scene load, at the start of the loading routine.
// What is read is held to what the game can play (a file edited by hand, or written by a build
// with other content, may hold anything), with a warning naming the key.
#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/SceneController.h"

using fl::Store;

namespace {
int Held(const std::string& key, int value, int lo, int hi) {
  const int held = std::clamp(value, lo, hi);
  if (held != value)
    fl::Log::Warning("Saved \"" + key + "\" = " + std::to_string(value) + " is outside [" +
                     std::to_string(lo) + ", " + std::to_string(hi) + "]; using " +
                     std::to_string(held));
  return held;
}

void ShowNumber(const fl::Ref<fl::Text>& text, int value) {
  if (text) text->text = std::to_string(value);
}
void Activate(const fl::Ref<fl::GameObject>& object) {
  if (object) object->SetActive(true);
}
}  // namespace

void SceneController::LoadData() {
  Store& store = ChooseProgress();
  sound = 0;
  vibr = 0;
  level = store.GetInt(save_keys::kLevel);
  money =
      Held(save_keys::kMoney, store.GetInt(save_keys::kMoney), 0, std::numeric_limits<int>::max());
  inARowK = store.GetFloat(save_keys::kInARowK);
  sound = store.GetInt(save_keys::kSound);
  vibr = store.GetInt(save_keys::kVibr);
  if (level != 0) level = Held(save_keys::kLevel, level, 1, kMaxLevel);  // 0 means no game yet
  if (level == 0) StartNewGame();
  ShowLevelLabels();
  ShowSwitchIcons();
  for (size_t i = 0; i < upgradeLevels.size(); ++i) {
    const std::string key = save_keys::UpgradeLevel(i);
    upgradeLevels[i] = Held(key, store.GetInt(key), 0, MaxLevelOf(i));
  }
  const size_t skins = SkinCount();
  for (size_t i = 0; i < skins; ++i) {
    const std::string key = save_keys::Skin(i);
    PurchasedSkins[i] = Held(key, store.GetInt(key), 0, 2);
  }
  // The first skin is always owned; when it is the only one owned, it is also worn.
  if (skins > 0 && PurchasedSkins[0] == 0) {
    PurchasedSkins[0] = 2;
    int owned = 0;
    for (size_t i = 0; i < skins; ++i)
      owned += PurchasedSkins[i] >= 1 ? 1 : 0;
    if (owned == 1) PurchasedSkins[0] = 1;
    SaveData();
  }
  EquipedSkin();
  UpgradeUpdateTexts();
  currentScene = store.GetInt(save_keys::kCurrentScene);
  prevLevels = {store.GetInt(save_keys::kPrevLevels[0]), store.GetInt(save_keys::kPrevLevels[1]),
                store.GetInt(save_keys::kPrevLevels[2])};
  SetGear(false, -1);
}

Store& SceneController::ChooseProgress() {
  Store& saved = Store::Current();
  if (!saved.Loaded()) saved.TryLoad();
  if (saved.Loaded()) {
    guestProgress.reset();
    progress = &saved;
    return saved;
  }
  if (!guestProgress) {
    guestProgress = std::make_unique<Store>();
    fl::Log::Warning("Saved progress cannot be read yet; this game is not saved until it can be");
  }
  progress = guestProgress.get();
  return *progress;
}

Store& SceneController::Progress() const {
  return progress ? *progress : Store::Current();
}

void SceneController::StartNewGame() {
  level = 1;
  money = 0;
  inARowK = 1;
  Progress().SetFloat(save_keys::kInARowK, 1);
  SaveData();
}

void SceneController::ShowLevelLabels() {
  switch (level % 3) {
    case 1:
      ShowNumber(levelN1, level);
      ShowNumber(levelN2, level + 1);
      break;
    case 2:
      ShowNumber(levelN1, level - 1);
      ShowNumber(levelN2, level);
      Activate(check1);
      break;
    case 0:
      ShowNumber(levelN1, level - 2);
      ShowNumber(levelN2, level - 1);
      Activate(check1);
      Activate(check2);
      break;
    default:  // a negative level from a damaged store: leave the labels as they are
      break;
  }
}

void SceneController::ShowSwitchIcons() {
  if (soundImage) soundImage->sprite = sound != 0 ? soundOff : soundOn;
  if (vibrImage) vibrImage->sprite = vibr != 0 ? vibrOff : vibrOn;
}

void SceneController::SaveData() {
  Store& store = Progress();
  store.SetInt(save_keys::kLevel, level);
  store.SetInt(save_keys::kMoney, money);
  store.SetInt(save_keys::kCurrentScene, currentScene);
  store.SetInt(save_keys::kSound, sound);
  store.SetInt(save_keys::kVibr, vibr);
  for (size_t i = 0; i < upgradeLevels.size(); ++i)
    store.SetInt(save_keys::UpgradeLevel(i), upgradeLevels[i]);
  const size_t skins = SkinCount();
  for (size_t i = 0; i < skins; ++i)
    store.SetInt(save_keys::Skin(i), PurchasedSkins[i]);
  store.Save();
  UpdateMoney();
}

void SceneController::UpdateMoney() {
  ShowNumber(moneyText, money);
}

void SceneController::ChangeSound() {
  sound = sound == 0 ? 1 : 0;
  Progress().SetInt(save_keys::kSound, sound);
  Progress().Save();
  ShowSwitchIcons();
}

void SceneController::ChangeVibr() {
  vibr = vibr == 0 ? 1 : 0;
  Progress().SetInt(save_keys::kVibr, vibr);
  Progress().Save();
  ShowSwitchIcons();
}

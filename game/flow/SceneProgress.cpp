// Saved progress and the two switches. The scene controller is the only reader and writer of
// the store; everything is loaded once per scene load, at the start of the loading routine.
#include "engine/store/Store.h"
#include "game/flow/SceneController.h"

using fl::Store;

namespace {
std::string Indexed(const char* prefix, size_t i) {
  return prefix + std::to_string(i);
}

void ShowNumber(const fl::Ref<fl::Text>& text, int value) {
  if (text) text->text = std::to_string(value);
}
void Activate(const fl::Ref<fl::GameObject>& object) {
  if (object) object->SetActive(true);
}
}  // namespace

void SceneController::LoadData() {
  Store& store = Store::Current();
  sound = 0;
  vibr = 0;
  level = store.GetInt("Level");
  money = store.GetInt("Money");
  inARowK = store.GetFloat("inARowK");
  sound = store.GetInt("Sound");
  vibr = store.GetInt("Vibr");
  if (level == 0) StartNewGame();
  ShowLevelLabels();
  ShowSwitchIcons();
  for (size_t i = 0; i < upgradeLevels.size(); ++i)
    upgradeLevels[i] = store.GetInt(Indexed("upgradeLevel", i));
  const size_t skins = SkinCount();
  for (size_t i = 0; i < skins; ++i)
    PurchasedSkins[i] = store.GetInt(Indexed("Skin", i));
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
  currentScene = store.GetInt("CurrentScene");
  prevLevels = {store.GetInt("prevLvl"), store.GetInt("prevLvl1"), store.GetInt("prevLvl2")};
  SetGear(false, -1);
}

void SceneController::StartNewGame() {
  level = 1;
  money = 0;
  inARowK = 1;
  Store::Current().SetFloat("inARowK", 1);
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
  Store& store = Store::Current();
  store.SetInt("Level", level);
  store.SetInt("Money", money);
  store.SetInt("CurrentScene", currentScene);
  store.SetInt("Sound", sound);
  store.SetInt("Vibr", vibr);
  for (size_t i = 0; i < upgradeLevels.size(); ++i)
    store.SetInt(Indexed("upgradeLevel", i), upgradeLevels[i]);
  const size_t skins = SkinCount();
  for (size_t i = 0; i < skins; ++i)
    store.SetInt(Indexed("Skin", i), PurchasedSkins[i]);
  store.Save();
  UpdateMoney();
}

void SceneController::UpdateMoney() {
  ShowNumber(moneyText, money);
}

void SceneController::ChangeSound() {
  sound = sound == 0 ? 1 : 0;
  Store::Current().SetInt("Sound", sound);
  Store::Current().Save();
  ShowSwitchIcons();
}

void SceneController::ChangeVibr() {
  vibr = vibr == 0 ? 1 : 0;
  Store::Current().SetInt("Vibr", vibr);
  Store::Current().Save();
  ShowSwitchIcons();
}

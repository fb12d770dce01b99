// Saved progress and the two switches. In play the scene controller is the only reader and writer
// of the store; everything is loaded once per scene load, at the start of the loading routine.
// Outside play others write it too: a host's starting state before the first scene
// (GameHostOptions::startState), and the simulator's blocks between their levels.
// What is read is checked, key by key, before anything uses it (a file edited by hand, or written
// by a build with other content, may hold anything), with a warning naming the key: a number of
// the right kind outside what the game can play is held to its range; a value of the wrong kind
// (a real where a count belongs, an infinite factor) or a key missing from a saved game gets
// that key's default alone. No bad key ever resets the others.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/SceneController.h"

using fl::Store;

namespace {
// The difficulty factor only ever moves by a few percent a level, and the battles stopped being
// winnable long before 1000 (every enemy hit is worth a thousand times its base damage).
constexpr float kMaxInARowK = 1000;
constexpr float kNewGameInARowK = 1;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void Replaced(const std::string& key, const std::string& why, const std::string& used) {
  fl::Log::Warning("Saved \"" + key + "\" " + why + "; using " + used);
}

int Held(const std::string& key, int value, int lo, int hi) {
  const int held = std::clamp(value, lo, hi);
  if (held != value)
    Replaced(key,
             "= " + std::to_string(value) + " is outside [" + std::to_string(lo) + ", " +
                 std::to_string(hi) + "]",
             std::to_string(held));
  return held;
}

// A whole number held to [lo, hi]. Missing, it is `fallback`, with a warning where the key belongs
// to every saved game; a real is never a count the game wrote, so it gets `fallback` too, before
// any conversion could saturate it.
int SavedInt(const Store& store, const std::string& key, int lo, int hi, int fallback,
             bool expected = false) {
  const std::optional<fl::store::Value> saved = store.Find(key);
  if (!saved) {
    if (expected) Replaced(key, "is missing", std::to_string(fallback));
    return fallback;
  }
  if (const float* real = std::get_if<float>(&*saved)) {
    Replaced(key, "= " + Number(*real) + " is not a whole number", std::to_string(fallback));
    return fallback;
  }
  return Held(key, std::get<int>(*saved), lo, hi);
}

// The difficulty factor: a finite number in [0, kMaxInARowK], else the new game's.
float SavedInARowK(const Store& store) {
  const std::string key = save_keys::kInARowK;
  const std::optional<fl::store::Value> saved = store.Find(key);
  const std::string fallback = Number(kNewGameInARowK);
  if (!saved) {
    Replaced(key, "is missing", fallback);
    return kNewGameInARowK;
  }
  const float k = store.GetFloat(key);
  if (!std::isfinite(k) || k < 0 || k > kMaxInARowK) {
    Replaced(key, "= " + Number(k) + " is outside [0, " + Number(kMaxInARowK) + "]", fallback);
    return kNewGameInARowK;
  }
  return k;
}

// Every saved game holds these from its first scene on; a store with none of them has no game.
bool HoldsAGame(const Store& store) {
  return store.HasKey(save_keys::kLevel) || store.HasKey(save_keys::kMoney) ||
         store.HasKey(save_keys::kInARowK) || store.HasKey(save_keys::kCurrentScene);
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
  constexpr int kAnyInt = std::numeric_limits<int>::max();
  sound = 0;
  vibr = 0;
  if (HoldsAGame(store)) {
    level = SavedInt(store, save_keys::kLevel, 1, kMaxLevel, 1, true);
    money = SavedInt(store, save_keys::kMoney, 0, kAnyInt, 0, true);
    inARowK = SavedInARowK(store);
  } else {
    level = 0;  // no game yet
  }
  sound = SavedInt(store, save_keys::kSound, std::numeric_limits<int>::min(), kAnyInt, 0);
  vibr = SavedInt(store, save_keys::kVibr, std::numeric_limits<int>::min(), kAnyInt, 0);
  if (level == 0) StartNewGame();
  ShowLevelLabels();
  ShowSwitchIcons();
  for (size_t i = 0; i < upgradeLevels.size(); ++i) {
    const std::string key = save_keys::UpgradeLevel(i);
    upgradeLevels[i] = SavedInt(store, key, 0, MaxLevelOf(i), 0);
  }
  const size_t skins = SkinCount();
  for (size_t i = 0; i < skins; ++i) {
    const std::string key = save_keys::Skin(i);
    PurchasedSkins[i] = SavedInt(store, key, 0, 2, 0);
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
  const auto anyInt = [&](const std::string& key) {
    return SavedInt(store, key, std::numeric_limits<int>::min(), kAnyInt, 0);
  };
  currentScene = anyInt(save_keys::kCurrentScene);
  prevLevels = {anyInt(save_keys::kPrevLevels[0]), anyInt(save_keys::kPrevLevels[1]),
                anyInt(save_keys::kPrevLevels[2])};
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

#pragma once
// The one scene controller of the game scene: boots the scene, restores and saves progress,
// chooses and places the level, fades the screens, starts and times the level, ends it in
// victory or loss and reloads the scene. Every attempt at a level is one load of the scene;
// what must outlive a load is in the statics below or in the store.
//
// The implementation is split by concern: SceneController.cpp (boot, level choice, start,
// timer, endings, reload), SceneProgress.cpp (saved progress and switches),
// SceneRewards.cpp (the victory screen's counter and wheel, the revive), SceneUpgrades.cpp
// (gear upgrades), SceneSkins.cpp (the skin shop and skin ownership).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LazyRef.h"
#include "engine/core/Material.h"
#include "engine/store/Store.h"
#include "engine/time/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/SceneState.h"
#include "game/base/Signal.h"
#include "game/flow/FadeQueues.h"

// The process-wide state (levelActive, level, inARowK, sound, vibr) is SceneState's, kept
// across scene loads; the scene controller carries it under its own name.
class SceneController : public fl::Behaviour, public SceneState {
  FL_TYPE(SceneController, fl::Behaviour)
 public:
  // Progress of a game played while the saved one could not be read (another program held the
  // file locked): it lives in memory for the rest of the process and is never written over the
  // real progress, which the first scene load that can read the file brings back.
  static inline std::unique_ptr<fl::Store> guestProgress;

  // What saved progress is held to when it is read, whatever the file says: a level from 1 to
  // kMaxLevel (a level a minute, around the clock, for two years), money from 0, each upgrade
  // from 0 to its maximum (kUpgradeCap for one the content gives none), skins 0 to 2.
  static constexpr int kMaxLevel = 1'000'000;
  static constexpr int kUpgradeCap = 99;
  // Attempts (one a frame, each waiting about a frame for the lock, some five seconds in all)
  // the first loading routine gives a save file another program holds locked, behind the cover.
  static constexpr int kStoreWaitAttempts = 300;

  // --- content ---
  fl::Ref<fl::Material> balls;      // scoop material, tinted by level parity
  fl::Ref<fl::Material> softServe;  // soft-serve material, tinted by level parity
  std::vector<fl::Color> colors1;   // scoop tints (also read by topping machines)
  std::vector<fl::Color> colors2;   // soft-serve tints
  int money = 0;
  // Hand-made level templates, in play order; each is built when it is first played.
  std::vector<fl::LazyRef<fl::GameObject>> allLevels;

  fl::Ref<fl::CanvasGroup> blackout;
  fl::Ref<fl::CanvasGroup> victoryScreen;
  fl::Ref<fl::CanvasGroup> lossScreen;
  fl::Ref<fl::CanvasGroup> startButton;
  fl::Ref<fl::CanvasGroup> gameplayGUI;
  fl::Ref<fl::CanvasGroup> moneyGUI;
  fl::Ref<fl::CanvasGroup> shopCanvas;
  fl::Ref<fl::CanvasGroup> GetSkinPopup;
  fl::Ref<fl::CanvasGroup> taptap;
  fl::Ref<fl::CanvasGroup> continueScreen;
  fl::Ref<fl::CanvasGroup> price;
  fl::Ref<fl::GameObject> adSkinBtn;
  fl::Ref<fl::GameObject> buySkinBtn;
  fl::Ref<fl::Text> levelText;
  fl::Ref<fl::Text> timeText;
  fl::Ref<fl::Text> moneyText;
  fl::Ref<fl::Text> rewardText;
  fl::Ref<fl::Text> unitNText;

  int NumberOfSkins = 0;
  std::vector<int> PurchasedSkins;  // per skin: 0 not owned, 1 equipped, 2 owned
  int EquipedSkinNumber = -1;
  std::vector<fl::Ref<fl::Image>> forRandom;

  std::vector<fl::Ref<fl::Text>> upgradeLevelsTexts;
  std::vector<fl::Ref<fl::Text>> upgradeLevelsTextsShadows;
  std::vector<fl::Ref<fl::Text>> upgradeCostsTexts;
  std::vector<int> upgradeLevels;  // 0 sword, 1 shield, 2 helmet, 3 units
  std::vector<int> upgradePrices;
  std::vector<int> maxLevels;

  fl::Ref<fl::Text> levelN1;
  fl::Ref<fl::Text> levelN2;
  fl::Ref<fl::GameObject> check1;
  fl::Ref<fl::GameObject> check2;
  fl::Ref<fl::Image> soundImage;
  fl::Ref<fl::Image> vibrImage;
  fl::Sprite soundOn, soundOff, vibrOn, vibrOff;

  int extraReward2 = 0;  // what sellers paid during this level

  fl::Ref<fl::GameObject> emoji;
  fl::Ref<fl::GameObject> reviveButton;
  fl::Ref<fl::GameObject> failText;
  fl::Ref<fl::Text> lossReasonText;  // says why the level was lost

  // Clips of content/sounds/: a tick of the reward counter, the level won or lost, the wheel's
  // pointer passing into another band.
  std::string counterSound, victoryClip, lossClip, wheelClip;
  fl::Ref<fl::GameObject> multArrow;  // the wheel's pointer, turned about z
  fl::Ref<fl::Text> multText;         // "+" and the bonus under the pointer

  // Money a skin costs.
  static constexpr int kSkinPrice = 500;
  // Money an upgrade's next level costs when it stands at `level`: 100, 200, 300, ...
  static int UpgradePrice(int level);
  // Highlights of a skin draw; the last one wins.
  static constexpr int kDrawHighlights = 24;

  // --- handlers ---
  void Awake() override;
  void Update() override;

  // --- level lifecycle ---
  void InitCallback();
  void OnHideGame(bool isGameShown);
  void SelectLevel();
  void GetNewScene();
  void LoadLevel();
  void StartLevel();
  void EndLevelVictory();
  // `reason`: why the level was lost, for the loss screen (content's loss bindings give it).
  void EndLevelLoss(const std::string& reason = {});
  void RestartScene(bool won);
  void RestartButton();
  void Continue();
  void TapTap();
  void HidePrice();
  void Revive() {}
  void SkipLevel() {}

  // --- fades ---
  void AddToFadeIn(fl::CanvasGroup* obj) { fades.AddToFadeIn(obj); }
  void AddToFadeOut(fl::CanvasGroup* obj) { fades.AddToFadeOut(obj); }

  // --- saved progress and settings ---
  void LoadData();
  void SaveData();
  void UpdateMoney();
  void ChangeSound();
  void ChangeVibr();

  // --- the victory screen and the revive ---
  // Starts the reward counter and the wheel; the content calls them when its screen shows.
  void StartRewardCounter();
  void StartMultiplier();
  void RewardedMultiplierButton();
  void GetExtraRewardCallback();
  void ReviveButton();
  // The wheel's factor for the pointer's angle from its rest position, in degrees.
  static int MultiplierFactor(float angle);

  // --- gear and skins ---
  void Upgrade(int i);
  void OpenShop();
  void CloseShop();
  void BuyRandomSkin(bool withVid);
  // Stores every skin's ownership and finds the one worn.
  void SaveSkinsInfo();
  void EquipedSkin();

  // The store this scene's progress lives in (the saved one, or the guest's while the saved one
  // cannot be read), for the pieces of progress kept beside the controller's own.
  fl::Store& progressStore() const { return Progress(); }

  // Read-only views for tools and tests.
  int currentSceneIndex() const { return currentScene; }
  const std::array<int, 3>& previousLevels() const { return prevLevels; }
  float levelTime() const { return passedTime; }
  const FadeQueues& fadeQueues() const { return fades; }
  int bonus() const { return extraReward; }
  bool wheelStopped() const { return multiplied; }
  bool drawing() const { return inAnimation; }
  bool hasRevived() const { return revived; }
  const std::string& lossReason() const { return lossReason_; }

  static void Reflect(fl::TypeBuilder<SceneController>& t);

 private:
  fl::Routine WaitForLoad();
  fl::Routine Victory();
  fl::Routine Loss();
  fl::Routine ReloadScene();
  fl::Routine ShowTapTap();
  fl::Routine rewardCounter();
  fl::Routine Multiplier();
  fl::Routine GetRandomSkin(std::vector<int> unOwnedSkins);
  void ReviveCallback();
  void CheckShopBtns();
  void GiveSkin(int skin);
  // Skins the content sells (NumberOfSkins, within what PurchasedSkins holds).
  size_t SkinCount() const;
  void StartNewGame();
  void ShowLevelLabels();
  void ShowSwitchIcons();
  void UpgradeUpdateTexts();
  void SetGear(bool withAnim, int animN);
  void ReportLevelFinish(const char* result);
  // Hears what the column, the units and the battle tell the level.
  void ListenToLevel();
  // The store this scene reads and writes progress in: the saved one, or the guest's.
  fl::Store& Progress() const;
  fl::Store& ChooseProgress();
  int MaxLevelOf(size_t upgrade) const;

  FadeQueues fades;
  std::array<int, 3> prevLevels{0, 0, 0};  // template indices of the last three wins, newest first
  int currentScene = 0;
  float passedTime = 0;
  int roundedTime = 0;
  bool finished = false;
  bool revived = false;
  fl::Store* progress = nullptr;  // chosen by LoadData
  bool reloading = false;         // the scene is on its way out
  bool multiplied = false;
  int extraReward = 0;
  bool inAnimation = false;
  std::string lossReason_;
  // What this scene's column, units and battle tell the level, heard while the controller lives.
  Signal<>::Connection endingBegan_, columnDone_, battleBegan_;
  Signal<int>::Connection unitSold_;
};

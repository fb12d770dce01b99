#include "game/flow/SceneController.h"

#include <algorithm>

#include "engine/audio/Sound.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/sdk/social/SocialPlatform.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/base/LevelFlavours.h"
#include "game/base/LevelSignals.h"
#include "game/combat/Ending.h"
#include "game/crowd/PlayerController.h"
#include "game/decor/Wiggle.h"
#include "game/flow/Confetti.h"
#include "game/flow/LevelEvents.h"
#include "game/flow/SaveKeys.h"
#include "integration/runtime/subsystem/IntegrationSubsystem.h"

FL_DEFINE_TYPE(SceneController)

using fl::Store;
using fl::sdk::SocialPlatform;

namespace Analytics = Tarvik::Client::Integration::Runtime::Analytics;
using Analytics::AnalyticType;

namespace {
constexpr int kFirstRandomTemplate = 4;  // the first hand-made levels never come back
constexpr int kExtraDraws = 20;          // redraws allowed to avoid a recent win
constexpr float kWideScreenRatio = 1.7777778f;

// Every report carries a fresh descriptor with only the level number filled in.
std::optional<Analytics::LevelInfo> ReportedLevel() {
  Analytics::LevelInfo info;
  info.LevelNumber = SceneController::level;
  return info;
}

Analytics::IAnalyticsService* AnalyticsService() {
  using Tarvik::Client::Integration::Runtime::Subsystem::IntegrationSubsystem;
  IntegrationSubsystem* integration = IntegrationSubsystem::Instance();
  return integration ? &integration->AnalyticsService() : nullptr;
}
}  // namespace

void SceneController::Reflect(fl::TypeBuilder<SceneController>& t) {
  t.Field("balls", &SceneController::balls)
      .Field("softServe", &SceneController::softServe)
      .Field("colors1", &SceneController::colors1)
      .Field("colors2", &SceneController::colors2)
      .Field("money", &SceneController::money)
      .Field("allLevels", &SceneController::allLevels)
      .Field("blackout", &SceneController::blackout)
      .Field("victoryScreen", &SceneController::victoryScreen)
      .Field("lossScreen", &SceneController::lossScreen)
      .Field("startButton", &SceneController::startButton)
      .Field("gameplayGUI", &SceneController::gameplayGUI)
      .Field("moneyGUI", &SceneController::moneyGUI)
      .Field("shopCanvas", &SceneController::shopCanvas)
      .Field("GetSkinPopup", &SceneController::GetSkinPopup)
      .Field("taptap", &SceneController::taptap)
      .Field("continueScreen", &SceneController::continueScreen)
      .Field("price", &SceneController::price)
      .Field("adSkinBtn", &SceneController::adSkinBtn)
      .Field("buySkinBtn", &SceneController::buySkinBtn)
      .Field("levelText", &SceneController::levelText)
      .Field("timeText", &SceneController::timeText)
      .Field("moneyText", &SceneController::moneyText)
      .Field("rewardText", &SceneController::rewardText)
      .Field("unitNText", &SceneController::unitNText)
      .Field("NumberOfSkins", &SceneController::NumberOfSkins)
      .Field("PurchasedSkins", &SceneController::PurchasedSkins)
      .Field("EquipedSkinNumber", &SceneController::EquipedSkinNumber)
      .Field("forRandom", &SceneController::forRandom)
      .Field("upgradeLevelsTexts", &SceneController::upgradeLevelsTexts)
      .Field("upgradeLevelsTextsShadows", &SceneController::upgradeLevelsTextsShadows)
      .Field("upgradeCostsTexts", &SceneController::upgradeCostsTexts)
      .Field("upgradeLevels", &SceneController::upgradeLevels)
      .Field("upgradePrices", &SceneController::upgradePrices)
      .Field("maxLevels", &SceneController::maxLevels)
      .Field("levelN1", &SceneController::levelN1)
      .Field("levelN2", &SceneController::levelN2)
      .Field("check1", &SceneController::check1)
      .Field("check2", &SceneController::check2)
      .Field("soundImage", &SceneController::soundImage)
      .Field("vibrImage", &SceneController::vibrImage)
      .Field("soundOn", &SceneController::soundOn)
      .Field("soundOff", &SceneController::soundOff)
      .Field("vibrOn", &SceneController::vibrOn)
      .Field("vibrOff", &SceneController::vibrOff)
      .Field("extraReward2", &SceneController::extraReward2)
      .Field("emoji", &SceneController::emoji)
      .Field("reviveButton", &SceneController::reviveButton)
      .Field("failText", &SceneController::failText)
      .Field("lossReasonText", &SceneController::lossReasonText)
      .Field("counterSound", &SceneController::counterSound)
      .Field("victoryClip", &SceneController::victoryClip)
      .Field("lossClip", &SceneController::lossClip)
      .Field("wheelClip", &SceneController::wheelClip)
      .Field("multArrow", &SceneController::multArrow)
      .Field("multText", &SceneController::multText)
      .Operation("StartLevel", &SceneController::StartLevel)
      .Operation("EndLevelVictory", &SceneController::EndLevelVictory)
      .Operation("EndLevelLoss", &SceneController::EndLevelLoss, std::string())
      .Operation("RestartScene", &SceneController::RestartScene)
      .Operation("RestartButton", &SceneController::RestartButton)
      .Operation("Continue", &SceneController::Continue)
      .Operation("TapTap", &SceneController::TapTap)
      .Operation("HidePrice", &SceneController::HidePrice)
      .Operation("Revive", &SceneController::Revive)
      .Operation("SkipLevel", &SceneController::SkipLevel)
      .Operation("ChangeSound", &SceneController::ChangeSound)
      .Operation("ChangeVibr", &SceneController::ChangeVibr)
      .Operation("Upgrade", &SceneController::Upgrade)
      .Operation("rewardCounter", &SceneController::StartRewardCounter)
      .Operation("Multiplier", &SceneController::StartMultiplier)
      .Operation("RewardedMultiplierButton", &SceneController::RewardedMultiplierButton)
      .Operation("GetExtraRewardCallback", &SceneController::GetExtraRewardCallback)
      .Operation("ReviveButton", &SceneController::ReviveButton)
      .Operation("OpenShop", &SceneController::OpenShop)
      .Operation("CloseShop", &SceneController::CloseShop)
      .Operation("BuyRandomSkin", &SceneController::BuyRandomSkin);
}

// --- boot ------------------------------------------------------------------------------------

void SceneController::Awake() {
  if (SocialPlatform::IsInitialized())
    SocialPlatform::ActivateApp();
  else
    // The platform may call back after this scene is gone; reach the controller by handle.
    SocialPlatform::Init(
        [self = fl::Ref<SceneController>(this)] {
          if (self) self->InitCallback();
        },
        [self = fl::Ref<SceneController>(this)](bool shown) {
          if (self) self->OnHideGame(shown);
        });
  ListenToLevel();
  fl::Time::targetFrameRate = 60;
  fades.Clear();
  levelActive = false;
  if (blackout) blackout->alpha = 1;
  StartCoroutine(WaitForLoad());
}

void SceneController::ListenToLevel() {
  LevelSignals& signals = LevelSignals::Of(gameObject().world());
  endingBegan_ = signals.endingBegan.Connect([this] { HidePrice(); });
  columnDone_ = signals.columnDone.Connect([this] { EndLevelVictory(); });
  battleBegan_ = signals.battleBegan.Connect([this] { TapTap(); });
  unitSold_ = signals.unitSold.Connect(
      [this](int paid) { extraReward2 = fl::math::AddSaturated(extraReward2, paid); });
}

void SceneController::InitCallback() {
  if (SocialPlatform::IsInitialized())
    SocialPlatform::ActivateApp();
  else
    fl::Log::Info("Failed to Initialize the Facebook SDK");
}

void SceneController::OnHideGame(bool isGameShown) {
  fl::Time::timeScale = isGameShown ? 1 : 0;
}

fl::Routine SceneController::WaitForLoad() {
  // A save file another program holds locked is worth a few seconds behind the cover at start:
  // a game begun without it is only a guest's. Once a guest game runs, nothing waits again.
  Store& saved = Store::Current();
  for (int i = 0;
       i < kStoreWaitAttempts && !guestProgress && saved.state() == Store::State::kLocked; ++i) {
    co_await fl::NextFrame();
    saved.TryLoad();
  }
  SelectLevel();
  co_await fl::NextFrame();
  co_await fl::NextFrame();
  SetGear(false, -1);
  AddToFadeOut(blackout.get());
}

// --- level choice and placement ------------------------------------------------------------

void SceneController::SelectLevel() {
  LoadData();
  const int count = int(allLevels.size());
  if (level <= count) {
    currentScene = level - 1;
  } else if (currentScene == 0) {
    GetNewScene();
  }
  // A store edited by hand (or from another build with more levels) may name a template that
  // is not there; choose afresh rather than index past the list.
  if (currentScene < 0 || currentScene >= count) {
    if (count > kFirstRandomTemplate)
      GetNewScene();
    else
      currentScene = 0;
  }
  LoadLevel();
}

void SceneController::GetNewScene() {
  const int count = int(allLevels.size());
  auto recent = [this](int scene) {
    return scene == prevLevels[0] || scene == prevLevels[1] || scene == prevLevels[2];
  };
  currentScene = fl::Random::Range(kFirstRandomTemplate, count);
  for (int draw = 0; draw < kExtraDraws && recent(currentScene); ++draw)
    currentScene = fl::Random::Range(kFirstRandomTemplate, count);
  Progress().SetInt(save_keys::kCurrentScene, currentScene);
  Progress().Save();
}

void SceneController::LoadLevel() {
  const size_t parity = size_t(level % 2);
  if (balls && parity < colors1.size()) balls->color = colors1[parity];
  if (softServe && parity < colors2.size()) softServe->color = colors2[parity];
  // Machines tint their particles with the level's flavour from the same tables.
  LevelFlavours& flavours = LevelFlavours::Of(gameObject().world());
  flavours.scoops = colors1;
  flavours.softServes = colors2;
  if (currentScene >= 0 && currentScene < int(allLevels.size()))
    if (fl::GameObject* templ = allLevels[size_t(currentScene)].get())
      fl::Instantiate(*templ, templ->transform().position(), fl::Quaternion(1, 0, 0, 0));
  if (levelText) levelText->text = std::to_string(level);
  if (level != 5)
    if (fl::GameObject* arrow = fl::GameObject::Find("CanvasArrow")) arrow->SetActive(false);
  UpdateMoney();
}

// --- start and timer ---------------------------------------------------------------------------

void SceneController::StartLevel() {
  if (levelActive) return;
  levelActive = true;
  AddToFadeOut(startButton.get());
  AddToFadeOut(moneyGUI.get());
  Progress().SetInt(save_keys::kLevelStarted, 1);
  Progress().Save();
  fl::Log::Info("Start event");
  if (auto* analytics = AnalyticsService())
    analytics->LevelStart(ReportedLevel(), "levels", AnalyticType::All);
}

void SceneController::Update() {
  // The game's sound follows its switch, however the switch was set.
  fl::Sound::SetOn(sound == 0);
  fades.AnimateGUI(fl::Time::unscaledDeltaTime);
  if (levelActive) {
    passedTime += fl::Time::unscaledDeltaTime;
    roundedTime = fl::math::RoundToInt(passedTime);
  }
}

// --- endings -----------------------------------------------------------------------------------

void SceneController::EndLevelVictory() {
  if (!levelActive) return;
  fl::Time::timeScale = 1;
  fl::Sound::Play(victoryClip);
  StartCoroutine(Victory());
  levelActive = false;
  finished = true;
  const float aspect = float(fl::Screen::height) / float(fl::Screen::width);
  if (aspect / kWideScreenRatio < 0.9f && emoji) emoji->SetActive(false);
  if (timeText) timeText->text = "TIME : " + std::to_string(roundedTime) + "s";
  auto* crowd = fl::FindObjectOfType<PlayerController>();
  const int playedTemplate = currentScene;
  const int reward = fl::math::AddSaturated(crowd ? crowd->reward : 0, extraReward2);
  if (rewardText) rewardText->text = std::to_string(reward);
  if (unitNText) unitNText->text = std::to_string(crowd ? crowd->endedWith : 0);
  money = fl::math::AddSaturated(money, reward);
  SaveData();
  if (Ending::isActive) inARowK = (inARowK + 0.03f) * 1.03f;
  Store& store = Progress();
  store.SetFloat(save_keys::kInARowK, inARowK);
  store.SetInt(save_keys::kPrevLevels[2], store.GetInt(save_keys::kPrevLevels[1]));
  store.SetInt(save_keys::kPrevLevels[1], store.GetInt(save_keys::kPrevLevels[0]));
  store.SetInt(save_keys::kPrevLevels[0], level > int(allLevels.size()) ? currentScene : level - 1);
  prevLevels = {store.GetInt(save_keys::kPrevLevels[0]), store.GetInt(save_keys::kPrevLevels[1]),
                store.GetInt(save_keys::kPrevLevels[2])};
  currentScene = 0;
  store.Save();
  fl::Log::Info("Victory event");
  LevelEvents::Ended({level, playedTemplate, true, reward, crowd ? crowd->endedWith : 0, money,
                      inARowK, passedTime});
  ReportLevelFinish("win");
}

fl::Routine SceneController::Victory() {
  if (fl::Camera* cam = fl::Camera::main())
    if (auto* confetti = cam->GetComponent<Confetti>()) confetti->Launch();
  co_await fl::RealSeconds(2);
  AddToFadeOut(gameplayGUI.get());
  AddToFadeIn(victoryScreen.get());
  AddToFadeOut(taptap.get());
  co_await fl::RealSeconds(0.5f);
}

void SceneController::EndLevelLoss(const std::string& reason) {
  if (!levelActive) return;
  lossReason_ = reason;
  fl::Time::timeScale = 1;
  fl::Sound::Play(lossClip);
  StartCoroutine(Loss());
  levelActive = false;
  finished = true;
  if (reviveButton) reviveButton->SetActive(false);
  if (lossScreen)
    if (auto* button = lossScreen->GetComponent<fl::Button>()) button->SetEnabled(true);
  if (failText) {
    if (auto* button = failText->GetComponent<fl::Button>()) button->SetEnabled(false);
    if (auto* wiggle = failText->GetComponent<Wiggle>()) wiggle->SetEnabled(true);
    if (auto* text = failText->GetComponent<fl::Text>()) text->text = "TAP TO CONTINUE";
  }
  if (lossReasonText) lossReasonText->text = reason;
  if (Ending::isActive) {
    if (inARowK > 1) inARowK = fl::math::Lerp(inARowK, 1, 0.5f);
    if (inARowK > 0.4f) inARowK -= 0.1f;
  }
  Progress().SetFloat(save_keys::kInARowK, inARowK);
  Progress().Save();
  fl::Log::Info("Loss event");
  auto* crowd = fl::FindObjectOfType<PlayerController>();
  LevelEvents::Ended(
      {level, currentScene, false, 0, crowd ? crowd->endedWith : 0, money, inARowK, passedTime});
  ReportLevelFinish("lose");
}

fl::Routine SceneController::Loss() {
  AddToFadeOut(gameplayGUI.get());
  HidePrice();
  AddToFadeIn(lossScreen.get());
  AddToFadeOut(taptap.get());
  co_return;
}

void SceneController::ReportLevelFinish(const char* result) {
  if (auto* analytics = AnalyticsService())
    analytics->LevelFinish(ReportedLevel(), "levels", result, roundedTime, 0, AnalyticType::All);
}

// --- restart and reload ------------------------------------------------------------------------

void SceneController::RestartScene(bool won) {
  // One way out per attempt: a second press on the way out must not advance the level twice.
  if (reloading) return;
  if (won) {
    level = std::min(level, kMaxLevel - 1) + 1;  // the last level is replayed from then on
    SaveData();
  }
  levelActive = false;
  StartCoroutine(ReloadScene());
}

void SceneController::RestartButton() {
  if (!levelActive) return;
  fl::Log::Info("Restart event");
  levelActive = false;
  StartCoroutine(ReloadScene());
  finished = true;
}

fl::Routine SceneController::ReloadScene() {
  reloading = true;
  AddToFadeIn(blackout.get());
  co_await fl::RealSeconds(0.75f);
  gameObject().world().LoadScene(0);
}

// --- small entry points --------------------------------------------------------------------------

void SceneController::TapTap() {
  StartCoroutine(ShowTapTap());
}

fl::Routine SceneController::ShowTapTap() {
  co_await fl::Seconds(1);
  AddToFadeIn(taptap.get());
}

void SceneController::HidePrice() {
  if (price) AddToFadeOut(price.get());
}

void SceneController::Continue() {
  levelActive = true;
  revived = true;
  AddToFadeOut(continueScreen.get());
}

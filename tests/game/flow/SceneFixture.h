#pragma once
// Boots the game scene the way the program does (GameHost: physics with the content's layers, a
// content loader as the scene builder, the frame's input start, the outside services recording
// into a folder of the test's own, the integration layer) against a fresh in-memory store that
// lives as long as the test, as a save lives across runs.
// Everything that lives for the whole process — the scene controller's statics, the battle
// flag, the clock, the random generator, the screen size — is put back before every test.
// A new world restarts the clock (time scale 1), so tests set the time scale after Boot().
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/sdk/social/SocialPlatform.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "game/combat/Ending.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"
#include "game/host/GameHost.h"
#include "tests/game/GameProcess.h"
#include "tests/support/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace flowtest {

using gametest::ContentDir;
using gametest::ResetProcessState;

// Real seconds of the frame at the controller's 60 frames per second.
constexpr int kFps = 60;

// How many hand-made level templates the content ships (the scene controller's allLevels):
// levels past this many are drawn at random.
inline int ShippedLevelTemplates() {
  std::ifstream in(ContentDir() / "scene.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  for (const auto& object : scene["objects"])
    for (const auto& c : object.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "SceneController") return int(c["allLevels"].size());
  throw std::runtime_error("scene.json has no scene controller");
}

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    fl::Store::SetCurrent(&store);
    logToken = fl::Log::AddListener(
        [this](const std::string& m, const std::string&, fl::LogType) { logLines.push_back(m); });
  }

  void TearDown() override {
    host.reset();
    fl::Log::RemoveListener(logToken);
    fl::Store::SetCurrent(nullptr);
    ResetProcessState();
  }

  // A saved game at `level`, as a previous run would have left it (skin 0 already owned).
  void SaveGame(int level, int currentScene = 0, std::array<int, 3> prev = {0, 0, 0},
                float inARowK = 1, int money = 0) {
    store.SetInt("Level", level);
    store.SetInt("Money", money);
    store.SetFloat("inARowK", inARowK);
    store.SetInt("CurrentScene", currentScene);
    store.SetInt("prevLvl", prev[0]);
    store.SetInt("prevLvl1", prev[1]);
    store.SetInt("prevLvl2", prev[2]);
    store.SetInt("Skin0", 1);
  }

  // Builds scene 0 from the content into a new world; the start-up handlers run now.
  void Boot() {
    NewWorld();
    host->BuildScene();
  }
  // A booted engine with nothing in its scene yet, for scenes a test builds in code.
  void NewWorld() {
    host.reset();
    host = std::make_unique<GameHost>(
        GameHostOptions{.content = ContentDir(), .dataDir = data.path(), .store = saved});
    world = &host->world();
    loader = &host->loader();
  }
  // Boot plus the two frames of the loading routine: the level is ready to start.
  void BootReady() {
    Boot();
    Frames(2);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world->Step();
  }
  // Steps until the world has loaded the scene again; returns the number of frames it took.
  int FramesUntilReload(int limit = 600) {
    const int loads = world->sceneLoads();
    for (int i = 1; i <= limit; ++i) {
      world->Step();
      if (world->sceneLoads() != loads) return i;
    }
    return -1;
  }

  SceneController& controller() const {
    auto* c = world->FindObjectOfType<SceneController>();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  PlayerController& crowd() const {
    auto* c = world->FindObjectOfType<PlayerController>();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // A scene object by name, active or not.
  fl::GameObject* Object(std::string_view name) const {
    for (const auto& o : world->objects())
      if (o && o->name == name) return o.get();
    return nullptr;
  }
  template <class T>
  T* ComponentOf(std::string_view name) const {
    fl::GameObject* o = Object(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  std::string TextOf(const fl::Ref<fl::Text>& t) const { return t ? t->text : "<none>"; }

  int Logged(std::string_view line) const {
    return int(std::count(logLines.begin(), logLines.end(), line));
  }

  // Level flows through the content's own controls.
  void Start() { ASSERT_TRUE(fl::ui::Click("StartButton")); }
  // Wins the running level, waits for the victory screen and presses its button.
  void WinAndLeave() {
    controller().EndLevelVictory();
    Frames(2 * kFps);
    ASSERT_TRUE(fl::ui::Click("NextButton"));
    ASSERT_GT(FramesUntilReload(), 0);
    Frames(2);
  }
  // Wins level 1, saved with 40 money, with `units` at the end and waits until the victory
  // screen is up.
  void WinWith(int units, int reward = 100) {
    SaveGame(1, 0, {0, 0, 0}, 1, 40);
    BootReady();
    Start();
    crowd().reward = reward;
    crowd().endedWith = units;
    controller().EndLevelVictory();
    Frames(2 * kFps + 1);
    ASSERT_TRUE(controller().victoryScreen->gameObject().activeInHierarchy());
  }
  // The wheel's pointer's angle from its rest position, in degrees, positive to the left (turned
  // anticlockwise).
  float PointerAngle() const {
    const float z = fl::math::EulerAngles(controller().multArrow->transform().localRotation).z;
    return z > 180 ? z - 360 : z;
  }
  // Loses the running level and taps the loss screen.
  void LoseAndLeave() {
    controller().EndLevelLoss();
    ASSERT_TRUE(fl::ui::Click("LossScreen"));
    ASSERT_GT(FramesUntilReload(), 0);
    Frames(2);
  }

  fl::Store store;             // in memory; outlives the world
  fl::Store* saved = &store;   // the save the game boots on
  fltest::ScratchFolder data;  // the outbox
  std::unique_ptr<GameHost> host;
  fl::World* world = nullptr;  // the host's
  fl::ContentLoader* loader = nullptr;
  std::vector<std::string> logLines;
  int logToken = 0;
};

// The fade lists of the controller, by group.
inline bool InList(const std::vector<fl::Ref<fl::CanvasGroup>>& list, const fl::CanvasGroup* g) {
  return std::any_of(list.begin(), list.end(), [g](const auto& r) { return r.get() == g; });
}

}  // namespace flowtest

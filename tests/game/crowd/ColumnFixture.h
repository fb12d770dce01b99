#pragma once
// Worlds for the column and its units.
//
// Both boot the game the way the program does (GameHost: physics with the content's layers, the
// content loader, the frame's input start, the outside services recording into a folder of the
// test's own, the integration layer) on an in-memory store.
//
// BuildColumnScene() makes a small scene by hand: a scene controller (with a price label group),
// the crowd controller with a price text, the leader "Hand" (no collider of its own) and the
// unit "FirstUnit"; after its first frames the level is running. Units are copies of the
// content's unit template. Objects that tests hand to OnTriggerEnter themselves are placed far
// off the track, so physics never reports them too.
//
// BootContentScene() builds the game's own scene through the content loader, then removes the
// level the scene controller placed, so a test lays out its own track pieces from the content
// templates.
//
// Objects that tests hand to OnTriggerEnter are made with Touch(); objects that physics should
// really see (surfaces under a nozzle, volumes a unit runs into) with Volume().
//
// Everything process-wide (the scene controller's statics, the clock, the random generator,
// input, the screen size, the haptic counts, the social platform) is put back before each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Material.h"
#include "engine/core/Random.h"
#include "engine/device/Haptics.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/sdk/social/SocialPlatform.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/base/GameLayers.h"
#include "game/combat/Ending.h"
#include "game/crowd/Hand.h"
#include "game/crowd/PlayerController.h"
#include "game/flow/SceneController.h"
#include "game/host/GameHost.h"
#include "game/icecream/IceCreamController.h"
#include "game/icecream/Seller.h"
#include "tests/game/GameProcess.h"
#include "tests/support/ScratchFolder.h"

namespace columntest {

using gametest::ContentDir;
using gametest::ResetProcessState;

using Impact = fl::device::Haptics::Impact;

// Collision layers by their names in the content's physics.json.
inline const GameLayers& Layers() {
  return GameLayers::Get();
}

inline bool Contains(const std::vector<fl::Ref<fl::GameObject>>& list, const fl::GameObject* o) {
  return std::any_of(list.begin(), list.end(), [o](const auto& r) { return r.get() == o; });
}

class ColumnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    fl::Store::SetCurrent(&store);
    logToken =
        fl::Log::AddListener([this](const std::string& m, const std::string&, fl::LogType t) {
          logLines.push_back(m);
          if (t == fl::LogType::Exception) exceptions.push_back(m);
        });
  }

  void TearDown() override {
    EXPECT_TRUE(exceptions.empty()) << "a handler threw: " << exceptions.front();
    inputHook.Reset();
    host.reset();
    fl::Log::RemoveListener(logToken);
    fl::Store::SetCurrent(nullptr);
    ResetProcessState();
  }

  // --- worlds ---------------------------------------------------------------------------------

  void NewWorld() {
    inputHook.Reset();
    host.reset();
    host = std::make_unique<GameHost>(
        GameHostOptions{.content = ContentDir(), .dataDir = data.path(), .store = &store});
    world = &host->world();
    loader = &host->loader();
    inputHook = host->engine().OnInput([this] {
      ++inputFrame;
      if (onInput) onInput(inputFrame);
    });
  }

  void BuildColumnScene() {
    NewWorld();
    world->Build([&] {
      fl::GameObject* sceneObject = world->CreateObject("SceneController");
      fl::GameObject* label = world->CreateObject("Price");
      priceGroup = label->AddComponent<fl::CanvasGroup>();
      priceText = label->AddComponent<fl::Text>();
      scene = sceneObject->AddComponent<SceneController>();
      scene->price = priceGroup;
      fl::GameObject* crowdObject = world->CreateObject("PlayerController");
      crowd = crowdObject->AddComponent<PlayerController>();
      crowd->priceText = priceText;
      leader = world->CreateObject("Hand");
      leader->transform().localPosition = {0, 0.5f, 0};
      hand = leader->AddComponent<Hand>();
    });
    firstUnit = MakeUnit("FirstUnit", {0, 0.5f, 0.8f});
    // Start-ups, then the scene controller's loading routine (which holds the level back).
    Frames(3);
    SceneController::levelActive = true;
    fl::device::Haptics::ResetCounts();
    logLines.clear();
  }

  void BootContentScene() {
    NewWorld();
    host->BuildScene();
    Frames(2);
    scene = world->FindObjectOfType<SceneController>();
    crowd = world->FindObjectOfType<PlayerController>();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(crowd, nullptr);
    // The level the scene controller placed is the one copy of its template among the roots.
    const fl::GameObject* placed = scene->allLevels.at(size_t(scene->currentSceneIndex())).get();
    ASSERT_NE(placed, nullptr);
    int removed = 0;
    for (fl::GameObject* root : world->Roots())
      if (root->name == placed->name) {
        fl::Destroy(root);
        ++removed;
      }
    ASSERT_EQ(removed, 1);
    Frames(1);
    leader = fl::GameObject::Find("Hand");
    firstUnit = fl::GameObject::Find("FirstUnit");
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(firstUnit, nullptr);
    fl::device::Haptics::ResetCounts();
    logLines.clear();
  }

  // A copy of a content template at a world position.
  fl::GameObject* Place(const std::string& templ, fl::Vector3 at, fl::Transform* parent = nullptr) {
    fl::GameObject* o = fl::Instantiate(loader->Asset(templ), parent);
    o->transform().SetPosition(at);
    return o;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world->Step();
  }
  // Steps until `done` holds; the number of frames it took, or -1 after `limit` frames.
  int RunUntil(const std::function<bool()>& done, int limit = 900) {
    for (int i = 1; i <= limit; ++i) {
      world->Step();
      if (done()) return i;
    }
    return -1;
  }

  // --- objects --------------------------------------------------------------------------------

  // A copy of the content's unit template at a local position; `asset` gives the template itself,
  // for code that instantiates units.
  fl::GameObject* MakeUnit(const std::string& name, fl::Vector3 at, fl::Transform* parent = nullptr,
                           bool asset = false) {
    fl::GameObject& unitTemplate = loader->Asset("templates/unit");
    if (asset) return &unitTemplate;
    fl::GameObject* u = fl::Instantiate(unitTemplate, parent);
    u->name = name;
    u->transform().localPosition = at;
    return u;
  }

  static IceCreamController& UnitOf(fl::GameObject* o) {
    auto* unit = o ? o->GetComponent<IceCreamController>() : nullptr;
    EXPECT_NE(unit, nullptr);
    return *unit;
  }

  // A unit added to the running column (placed 0.8 ahead of the last entry).
  fl::GameObject* Join(const std::string& name) {
    fl::GameObject* u = MakeUnit(name, {0, 0.5f, 0});
    crowd->AddSoldier(u);
    return u;
  }
  // The column grown to `entries` entries, leader included; returns them all, leader first.
  std::vector<fl::GameObject*> ColumnOf(size_t entries) {
    while (crowd->soldiers.size() < entries)
      Join("Unit" + std::to_string(crowd->soldiers.size()));
    std::vector<fl::GameObject*> all;
    for (const auto& s : crowd->soldiers)
      all.push_back(s.get());
    return all;
  }

  // An object off the track with a trigger box on `layer`, for handing to OnTriggerEnter.
  fl::GameObject* Touch(const std::string& name, int layer, fl::Transform* parent = nullptr) {
    fl::GameObject* o = world->CreateObject(name, parent);
    o->layer = layer;
    if (!parent) o->transform().localPosition = {500.0f + 10.0f * float(touches++), 0, -500};
    auto* box = o->AddComponent<fl::BoxCollider>();
    box->isTrigger = true;
    return o;
  }
  // A static trigger box on `layer`, centred at `at`, that physics and ray casts do see.
  fl::GameObject* Volume(const std::string& name, int layer, fl::Vector3 at, fl::Vector3 size) {
    fl::GameObject* o = world->CreateObject(name);
    o->layer = layer;
    o->transform().localPosition = at;
    o->transform().localScale = size;
    o->AddComponent<fl::BoxCollider>()->isTrigger = true;
    return o;
  }
  static fl::Collider& ColliderOf(fl::GameObject* o) {
    auto* c = o->GetComponent<fl::Collider>();
    EXPECT_NE(c, nullptr);
    return *c;
  }

  // A sales stand at `at`; a negative `xScale` mirrors it. Its intake is a child on layer 14.
  fl::GameObject* MakeSeller(fl::Vector3 at, float xScale = 1) {
    fl::GameObject* stand = nullptr;
    world->Build([&] {
      stand = world->CreateObject("Seller");
      stand->transform().localPosition = at;
      stand->transform().localScale = {xScale, 1, 1};
      fl::GameObject* intake = world->CreateObject("Intake", &stand->transform());
      intake->layer = Layers().sellerIntake;
      intake->transform().localPosition = {-1.2f, 1, 0};
      intake->AddComponent<fl::BoxCollider>()->isTrigger = true;
      fl::GameObject* belt = world->CreateObject("Belt", &stand->transform());
      auto* renderer = belt->AddComponent<fl::MeshRenderer>();
      renderer->material = world->AdoptAsset(std::make_unique<fl::Material>());
      fl::GameObject* holder = world->CreateObject("Holder", &stand->transform());
      holder->transform().localPosition = {0, 1.6f, 0};
      auto* seller = stand->AddComponent<Seller>();
      seller->MR = renderer;
      seller->holder = &holder->transform();
    });
    return stand;
  }

  // --- observations ---------------------------------------------------------------------------

  int Logged(std::string_view line) const {
    return int(std::count(logLines.begin(), logLines.end(), line));
  }
  static int Pulses(Impact impact) { return fl::device::Haptics::Count(impact); }
  bool InColumn(const fl::GameObject* o) const { return Contains(crowd->soldiers, o); }
  bool PriceFadeQueued() const {
    const auto& out = scene->fadeQueues().objsInFadeOut;
    return std::any_of(out.begin(), out.end(),
                       [this](const auto& g) { return g.get() == priceGroup.get(); });
  }

  fl::Store store;             // in memory; outlives the world
  fltest::ScratchFolder data;  // the outbox
  std::unique_ptr<GameHost> host;
  fl::World* world = nullptr;  // the host's
  fl::ContentLoader* loader = nullptr;
  fl::PhaseHook inputHook;
  std::function<void(int frame)> onInput;  // after the frame's input is cleared
  int inputFrame = 0;
  std::vector<std::string> logLines;
  std::vector<std::string> exceptions;
  int logToken = 0;
  int touches = 0;

  fl::Ref<SceneController> scene;
  fl::Ref<PlayerController> crowd;
  fl::Ref<Hand> hand;
  fl::Ref<fl::CanvasGroup> priceGroup;
  fl::Ref<fl::Text> priceText;
  fl::GameObject* leader = nullptr;
  fl::GameObject* firstUnit = nullptr;
};

}  // namespace columntest

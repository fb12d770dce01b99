// The bot's list of targets must always hold what a scan of every object by layer would find,
// in the same order: its choices (and so the levels it plays) depend on both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/BotTargets.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/base/GameLayers.h"
#include "game/flow/FailZone.h"

namespace {

class BotTargetsTest : public ::testing::Test {
 protected:
  // The game's layers by name, as the bot reads them.
  BotTargetsTest() {
    fl::PhysicsWorld::Install(world).layers().LoadFile(
        std::filesystem::path(std::getenv("FROSTLINE_CONTENT")) / "physics.json");
    const GameLayers& layers = GameLayers::Get();
    unit = layers.unit;
    gate = layers.exchangeGate;
    hole = layers.dropZone;
    hazard = layers.hazard;
    fallen = layers.fallen;
  }
  fl::GameObject* Make(const std::string& name, int layer, fl::Transform* parent = nullptr) {
    fl::GameObject* o = world.CreateObject(name, parent);
    o->layer = layer;
    return o;
  }
  // What the bot reads: the listed objects that are still there and still on a wanted layer.
  std::vector<std::string> Listed() {
    targets.Update(world);
    std::vector<std::string> names;
    for (const auto& o : targets.objects())
      if (o && BotTargets::Wanted(*o)) names.push_back(o->name);
    return names;
  }
  std::vector<std::string> Scanned() const {
    std::vector<std::string> names;
    for (const auto& o : world.objects())
      if (o && BotTargets::Wanted(*o)) names.push_back(o->name);
    return names;
  }
  void Frame() { world.Step(); }

  fl::World world;
  BotTargets targets;
  int unit = 0, gate = 0, hole = 0, hazard = 0, fallen = 0;
};

TEST_F(BotTargetsTest, HoldsWhatAScanOfEveryObjectFindsThroughALevel) {
  fl::GameObject* level = Make("Level", 0);
  Make("Gate", gate, &level->transform());
  Make("Rails", 0, &level->transform());
  fl::GameObject* holeRoot = Make("Hole", 0, &level->transform());
  Make("Mouth", hole, &holeRoot->transform());
  Make("Unit1", unit, &level->transform());
  EXPECT_EQ(Listed(), Scanned());
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Gate", "Mouth", "Unit1"}));

  // Copies and new objects join in the world's order, children with them.
  fl::GameObject* spikes = Make("Hazard", hazard);
  Make("Look", 0, &spikes->transform());
  Make("FailZone", 0)->AddComponent<FailZone>();
  world.Instantiate(*holeRoot);
  Frame();
  EXPECT_EQ(Listed(), Scanned());

  // A unit that falls leaves the layers; one that is destroyed leaves the world.
  world.Find("Unit1")->layer = fallen;
  world.Destroy(world.Find("Gate"));
  Frame();
  EXPECT_EQ(Listed(), Scanned());

  // The newest object going away must not hide what comes after it.
  fl::GameObject* last = Make("Unit2", unit);
  EXPECT_EQ(Listed(), Scanned());
  world.Destroy(last);
  Frame();
  Make("Unit3", unit);
  Make("Gate2", gate);
  EXPECT_EQ(Listed(), Scanned());
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"Mouth", "Hazard", "FailZone", "Mouth", "Unit3", "Gate2"}));
}

TEST_F(BotTargetsTest, StartsOverWithEachSceneLoad) {
  int built = 0;
  world.sceneBuilder = [this, &built](fl::World&, int) {
    ++built;
    Make("Gate" + std::to_string(built), gate);
    Make("Unit" + std::to_string(built), unit);
  };
  world.LoadSceneNow(0);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Gate1", "Unit1"}));
  world.LoadScene(0);
  Frame();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Gate2", "Unit2"}));
  EXPECT_EQ(Listed(), Scanned());
}

}  // namespace

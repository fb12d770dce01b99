// The game names layers; content/physics.json numbers them. These are the numbers the game's
// content is laid out with, and a file that lacks a name is a clear content error.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/ContentError.h"
#include "engine/physics/LayerMatrix.h"
#include "game/base/GameLayers.h"

namespace {

fl::LayerMatrix ContentLayers() {
  fl::LayerMatrix m;
  m.LoadFile(std::filesystem::path(SOURCE_ROOT) / "content" / "physics.json");
  return m;
}

TEST(GameLayersTest, TheContentNumbersEveryLayerTheGameNames) {
  const GameLayers l = GameLayers::Resolve(ContentLayers());
  const struct {
    int GameLayers::*field;
    int number;
  } expected[] = {
      {&GameLayers::unit, 8},
      {&GameLayers::unitSurface, 9},
      {&GameLayers::sideSurface, 10},
      {&GameLayers::swordPickup, 10},
      {&GameLayers::scoop, 11},
      {&GameLayers::shieldPickup, 11},
      {&GameLayers::exchangeGate, 12},
      {&GameLayers::mirrorParent, 12},
      {&GameLayers::helmetPickup, 13},
      {&GameLayers::sellerIntake, 14},
      {&GameLayers::bowPickup, 14},
      {&GameLayers::dropZone, 15},
      {&GameLayers::enemy, 15},
      {&GameLayers::finishSplash, 16},
      {&GameLayers::boss, 16},
      {&GameLayers::endOfRun, 17},
      {&GameLayers::endingZone, 17},
      {&GameLayers::finishSlot, 18},
      {&GameLayers::battleSoldier, 18},
      {&GameLayers::dropBottom, 19},
      {&GameLayers::bossStrike, 19},
      {&GameLayers::fallen, 20},
      {&GameLayers::dead, 20},
      {&GameLayers::weaponAtRest, 21},
      {&GameLayers::ground, 23},
      {&GameLayers::hazard, 24},
      {&GameLayers::trap, 24},
      {&GameLayers::knockedDown, 25},
      {&GameLayers::freeBridgeSlot, 26},
      {&GameLayers::bridgeZone, 27},
      {&GameLayers::lyingSoldier, 28},
      {&GameLayers::takenBridgeSlot, 29},
      {&GameLayers::reviveBlocker, 31},
  };
  for (const auto& e : expected)
    EXPECT_EQ(l.*e.field, e.number);
}

TEST(GameLayersTest, AMissingNameIsAContentErrorOnThePhysicsFile) {
  fl::LayerMatrix m = ContentLayers();
  m.SetLayerName(11, "");  // "Scoop" and "ShieldPickup" gone
  try {
    GameLayers::Resolve(m);
    FAIL() << "resolved without a scoop layer";
  } catch (const fl::ContentError& e) {
    EXPECT_EQ(e.file(), "physics.json");
    EXPECT_EQ(e.pointer(), "/layers");
    EXPECT_EQ(e.expected(), "a layer named \"Scoop\"");
  }
}

}  // namespace

#include "game/base/GameLayers.h"

#include <stdexcept>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/physics/Physics.h"

namespace {

struct Named {
  int GameLayers::*field;
  const char* name;
};

// Every layer the code reads, once.
constexpr Named kNames[] = {
    {&GameLayers::unit, "Unit"},
    {&GameLayers::unitSurface, "UnitSurface"},
    {&GameLayers::sideSurface, "SideSurface"},
    {&GameLayers::scoop, "Scoop"},
    {&GameLayers::exchangeGate, "ExchangeGate"},
    {&GameLayers::sellerIntake, "SellerIntake"},
    {&GameLayers::dropZone, "DropZone"},
    {&GameLayers::finishSplash, "FinishSplash"},
    {&GameLayers::endOfRun, "EndOfRun"},
    {&GameLayers::finishSlot, "FinishSlot"},
    {&GameLayers::dropBottom, "DropBottom"},
    {&GameLayers::fallen, "Fallen"},
    {&GameLayers::hazard, "Hazard"},
    {&GameLayers::reviveBlocker, "ReviveBlocker"},
    {&GameLayers::swordPickup, "SwordPickup"},
    {&GameLayers::shieldPickup, "ShieldPickup"},
    {&GameLayers::mirrorParent, "MirrorParent"},
    {&GameLayers::helmetPickup, "HelmetPickup"},
    {&GameLayers::bowPickup, "BowPickup"},
    {&GameLayers::enemy, "Enemy"},
    {&GameLayers::boss, "Boss"},
    {&GameLayers::endingZone, "EndingZone"},
    {&GameLayers::battleSoldier, "BattleSoldier"},
    {&GameLayers::bossStrike, "BossStrike"},
    {&GameLayers::dead, "Dead"},
    {&GameLayers::weaponAtRest, "WeaponAtRest"},
    {&GameLayers::ground, "Ground"},
    {&GameLayers::trap, "Trap"},
    {&GameLayers::knockedDown, "KnockedDown"},
    {&GameLayers::freeBridgeSlot, "FreeBridgeSlot"},
    {&GameLayers::bridgeZone, "BridgeZone"},
    {&GameLayers::lyingSoldier, "LyingSoldier"},
    {&GameLayers::takenBridgeSlot, "TakenBridgeSlot"},
};

}  // namespace

GameLayers GameLayers::Resolve(const fl::LayerMatrix& names) {
  GameLayers layers{};
  for (const Named& n : kNames) {
    const int layer = names.NameToLayer(n.name);
    if (layer < 0)
      throw fl::ContentError("physics.json", "/layers",
                             std::string("a layer named \"") + n.name + "\"");
    layers.*n.field = layer;
  }
  layers.revision = names.revision();
  return layers;
}

const GameLayers& GameLayers::Get() {
  static GameLayers cached{};
  if (fl::PhysicsWorld* physics = fl::Physics::Current()) {
    const fl::LayerMatrix& names = physics->layers();
    if (names.revision() != cached.revision) cached = Resolve(names);
  }
  if (cached.revision == 0)
    throw std::logic_error("the game's layers are read from a physics world's physics.json");
  return cached;
}

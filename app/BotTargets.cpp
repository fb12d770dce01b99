#include "app/BotTargets.h"

#include "game/base/GameLayers.h"
#include "game/combat/SoldierController.h"
#include "game/flow/FailZone.h"
#include "game/icecream/MachineController.h"
#include "game/icecream/Seller.h"

BotTargets::Sense BotTargets::SenseOf(const fl::GameObject& o, float x) {
  const GameLayers& l = GameLayers::Get();
  const int layer = o.layer;
  // A waiting soldier joins the column too, but only cones pay at the finish.
  if (layer == l.unit) return {o.GetComponent<SoldierController>() ? 0.4f : 1.0f, x};
  if (layer == l.exchangeGate) return {1, x, 0, false, true};
  if (layer == l.dropZone || layer == l.hazard) return {-10, x};
  // Scoops for cones, and the pads that arm soldiers (a scoop shares its layer with the shield
  // pad, the sprinkler's side surface with the sword pad).
  if (layer == l.scoop || layer == l.sideSurface || layer == l.helmetPickup) return {0.8f, x};
  // A seller's intake shares the bow pad's layer: a cone sold pays less than one brought home.
  if (layer == l.bowPickup) {
    const fl::Transform* parent = o.transform().parent();
    return {parent && parent->gameObject().GetComponent<Seller>() ? 0.0f : 0.8f, x};
  }
  // Soldiers that miss the planks fall into the pit.
  if (layer == l.freeBridgeSlot) return {1.5f, x};
  if (layer != 0) return {};
  // A fail zone ends the level when the leader, half its width beside its middle, runs in.
  if (o.GetComponent<FailZone>()) return {-30, x, 0.6f, true};
  if (const auto* machine = o.GetComponent<MachineController>())
    if (const fl::Transform* head = machine->movingPart.get())
      return {1, head->position().x, 0, false, true};
  return {};
}

void BotTargets::Take(const fl::GameObject* object) {
  if (object && Wanted(*object)) objects_.emplace_back(const_cast<fl::GameObject*>(object));
}

void BotTargets::Update(const fl::World& world) {
  std::erase_if(objects_, [](const fl::Ref<fl::GameObject>& o) { return !o; });
  const auto& all = world.objects();
  // The world appends what it creates and keeps the order of the rest, so whatever came since
  // the previous look sits after the object that was last then.
  size_t from = 0;
  if (world.sceneLoads() == sceneLoads_)
    for (from = all.size(); from > 0; --from)
      if (all[from - 1] && all[from - 1]->id() == newest_) break;
  if (from == 0) {
    // A new scene, or the last object seen is gone: look at everything again.
    objects_.clear();
    sceneLoads_ = world.sceneLoads();
  }
  for (size_t i = from; i < all.size(); ++i)
    Take(all[i].get());
  newest_ = {};
  for (size_t i = all.size(); i > 0 && !newest_; --i)
    if (all[i - 1]) newest_ = all[i - 1]->id();
}

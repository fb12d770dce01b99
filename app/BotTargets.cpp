#include "app/BotTargets.h"

#include "game/GameLayers.h"
#include "game/flow/FailZone.h"

bool BotTargets::Wanted(const fl::GameObject& object) {
  const GameLayers& l = GameLayers::Get();
  const int layer = object.layer;
  return layer == l.unit || layer == l.exchangeGate || layer == l.dropZone || layer == l.hazard ||
         object.GetComponent<FailZone>();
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

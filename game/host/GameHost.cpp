#include "game/host/GameHost.h"

#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Store.h"
#include "engine/store/StoreFlush.h"
#include "game/base/GameLayers.h"
#include "integration/runtime/subsystem/IntegrationSubsystem.h"
#include "integration/runtime/subsystem/OutsideServices.h"

namespace Subsystem = Tarvik::Client::Integration::Runtime::Subsystem;

namespace {
// The host's own store, if the caller keeps none: in memory, or the save on disk once its lock is
// had.
std::unique_ptr<fl::Store> OwnStore(const GameHostOptions& o, fl::SaveLock& lock) {
  if (o.store) return nullptr;
  if (o.memoryStore) return std::make_unique<fl::Store>();
  if (!lock.Take(o.dataDir)) throw SaveInUse(lock.refusal());
  return std::make_unique<fl::Store>(o.dataDir / "prefs.sqlite");
}
}  // namespace

GameHost::GameHost(GameHostOptions options)
    : options_(std::move(options)),
      ownStore_(OwnStore(options_, saveLock_)),
      store_(options_.store ? options_.store : ownStore_.get()) {
  if (options_.startState) options_.startState(*store_);
  fl::Store::SetCurrent(store_);
  try {
    services_ = std::make_unique<Subsystem::OutsideServices>(options_.dataDir, options_.online);
    engine_ = std::make_unique<fl::Host>(fl::HostOptions{options_.content});
    GameLayers::Resolve(engine_->physics()->layers());  // every layer the game names is there
    // Every save of a frame goes to disk in one commit at the end of that frame.
    world().AddSystem<fl::StoreFlush>(*store_);
    // The integration layer starts once, before the first scene.
    Subsystem::IntegrationSubsystem::Initialize(options_.content);
  } catch (...) {
    engine_.reset();
    services_.reset();
    fl::Store::SetCurrent(nullptr);
    throw;
  }
}

GameHost::~GameHost() {
  engine_.reset();  // the world's last flush goes to the store before it stops being current
  services_.reset();
  fl::Store::SetCurrent(nullptr);
}

fl::World& GameHost::world() const {
  return engine_->world();
}

fl::ContentLoader& GameHost::loader() const {
  return engine_->loader();
}

void GameHost::BuildScene() {
  engine_->BuildScene();
}

void GameHost::Step(int frames) {
  engine_->Step(frames);
}

#include "engine/host/Host.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/device/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/sdk/social/SocialPlatform.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/SafeArea.h"

namespace fl {

Host::Host(HostOptions options) : options_(std::move(options)), world_(std::make_unique<World>()) {
  if (options_.physics) {
    physics_ = &PhysicsWorld::Install(*world_);
    physics_->fixedStep = options_.physicsStep;
    physics_->layers().LoadFile(options_.content / "physics.json");
  }
  loader_ = std::make_unique<ContentLoader>(*world_, options_.content);
  loader_->InstallSceneBuilder(options_.sceneFile);
  frameStart_ = world_->phases().Add(Phase::Input, PhaseOrder::kFrameStart, [] {
    Input::BeginFrame();
    sdk::SocialPlatform::Tick();
  });
  world_->AddSystem<PointerRouter>();  // after every feed, the frame's press goes to the interface
}

Host::~Host() {
  frameStart_.Reset();
  loader_.reset();  // its references to templates go before the world that owns them
  world_.reset();
}

void Host::BuildScene() {
  world_->LoadSceneNow(0);
  loader_->ThrowDeferredError();
}

void Host::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    world_->Step();
    loader_->ThrowDeferredError();
  }
}

PhaseHook Host::OnInput(std::function<void()> feed, int order) {
  return world_->phases().Add(Phase::Input, order, std::move(feed));
}

void ResetEngineProcess(const EngineProcessState& state) {
  Time::Reset();
  Random::InitState(state.seed);
  Screen::width = state.screenWidth;
  Screen::height = state.screenHeight;
  SafeArea::insets = {};  // the next screen reports its own, if it has any
  Input::Reset();
  device::Haptics::ResetCounts();
  sdk::SocialPlatform::Reset();
}

}  // namespace fl

#include "app/HeadlessGame.h"

#include "app/ContentCheck.h"
#include "app/GreedyBot.h"
#include "game/crowd/PlayerController.h"

#include <iostream>

#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/sdk/social/SocialPlatform.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/flow/SceneController.h"
#include "integration/runtime/subsystem/IntegrationSubsystem.h"
#include "integration/runtime/subsystem/OutsideServices.h"

namespace {

// Prints the engine log on stdout, one line per message.
class LogPrinter {
 public:
  LogPrinter() {
    token_ = fl::Log::AddListener([](const std::string& m, const std::string&, fl::LogType t) {
      if (t == fl::LogType::Log)
        std::cout << m << '\n';
      else
        std::cout << fl::LogTypeName(t) << ": " << m << '\n';
    });
  }
  ~LogPrinter() {
    fl::Log::RemoveListener(token_);
    std::cout.flush();
  }

 private:
  int token_;
};

// Counts levels that have ended and whose end screen has been left (the next scene load), and
// prints one line per level as it ends.
class LevelCounter {
 public:
  LevelCounter() {
    token_ = fl::Log::AddListener([this](const std::string& m, const std::string&, fl::LogType) {
      if (m == "Start event") Started();
      if (m == "Victory event" || m == "Loss event") Ended(m == "Victory event");
    });
  }
  ~LevelCounter() { fl::Log::RemoveListener(token_); }
  void SceneLoaded() {
    if (ended_) ++completed_;
    ended_ = false;
  }
  int completed() const { return completed_; }

 private:
  void Started() {
    if (auto* scene = fl::FindObjectOfType<SceneController>())
      template_ = scene->currentSceneIndex();
  }
  void Ended(bool won) {
    ended_ = true;
    auto* scene = fl::FindObjectOfType<SceneController>();
    auto* crowd = fl::FindObjectOfType<PlayerController>();
    if (!scene) return;
    const int reward = won ? (crowd ? crowd->reward : 0) + scene->extraReward2 : 0;
    std::cout << "level " << SceneController::level << (won ? " won" : " lost") << ": template "
              << template_ << ", reward " << reward << ", units at the end "
              << (crowd ? crowd->endedWith : 0) << ", money " << scene->money << '\n';
  }

  int token_;
  bool ended_ = false;
  int completed_ = 0;
  int template_ = 0;
};

}  // namespace

int RunHeadless(const RunOptions& o) {
  LogPrinter printer;
  fl::Random::InitState(o.seed);
  fl::Screen::width = o.screenWidth;
  fl::Screen::height = o.screenHeight;
  fl::Input::Reset();
  fl::sdk::SocialPlatform::Reset();

  InputScript script;
  try {
    if (o.inputFile) script = InputScript::Load(*o.inputFile);
  } catch (const fl::ContentError& e) {
    std::cerr << "frostline: bad input track: " << e.what() << '\n';
    return 2;
  }

  fl::Store store(o.dataDir / "prefs.sqlite");
  fl::Store::SetCurrent(&store);
  LevelCounter levels;
  int status = 0;
  {
    namespace Subsystem = Tarvik::Client::Integration::Runtime::Subsystem;
    Subsystem::OutsideServices services(o.dataDir, o.online);
    fl::World world;
    // The integration layer starts once, before the first scene.
    Subsystem::IntegrationSubsystem::Initialize(o.content);
    fl::PhysicsWorld& physics = fl::PhysicsWorld::Install(world);
    fl::ContentLoader loader(world, o.content);
    loader.InstallSceneBuilder("scene.json");
    GreedyBot bot;
    const bool botPlays = o.bot == "greedy";
    fl::PhaseHook input = world.phases().Add(fl::Phase::Input, 0, [&] {
      fl::Input::BeginFrame();
      fl::sdk::SocialPlatform::Tick();
      script.Apply(fl::Time::frameCount);
      if (botPlays) bot.Act(world);
    });
    const bool untilClosed = o.presenter && o.presenter->RunsUntilClosed();
    if (o.presenter && !o.presenter->Attach(world)) status = 1;
    try {
      physics.layers().LoadFile(o.content / "physics.json");
      if (status == 0) world.LoadSceneNow(0);
      int loads = world.sceneLoads();
      for (int frame = 0; status == 0 && (o.frames == 0 || frame < o.frames); ++frame) {
        world.Step();
        if (o.presenter && !o.presenter->AfterFrame()) break;
        if (world.sceneLoads() != loads) {
          loads = world.sceneLoads();
          levels.SceneLoaded();
          if (o.levels > 0 && levels.completed() >= o.levels) break;
        }
        if (o.frames == 0 && o.levels == 0 && !botPlays && !untilClosed &&
            script.Finished(fl::Time::frameCount))
          break;
      }
    } catch (const fl::ContentError& e) {
      std::cerr << "frostline: bad content: " << DescribeContentError(e, o.content) << '\n';
      status = 2;
    }
  }
  fl::Store::SetCurrent(nullptr);
  if (o.presenter && status == 0) status = o.presenter->Finish();
  return status;
}

#include "app/HeadlessGame.h"

#include <iostream>

#include "app/GreedyBot.h"
#include "engine/anim/AnimatorCheck.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Store.h"
#include "engine/store/StoreFlush.h"
#include "game/GameLayers.h"
#include "game/GameProcess.h"
#include "game/flow/LevelEvents.h"
#include "integration/runtime/subsystem/IntegrationSubsystem.h"
#include "integration/runtime/subsystem/OutsideServices.h"

namespace {

// "content/scene.json: at /objects/0/layer: expected a layer from 0 to 31"
std::string Describe(const fl::ContentError& e, const std::filesystem::path& root) {
  const std::string pointer = e.pointer().empty() ? "/" : e.pointer();
  return (root / e.file()).string() + ": at " + pointer + ": expected " + e.expected();
}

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
    token_ = LevelEvents::Listen([this](const LevelResult& r) {
      ended_ = true;
      std::cout << "level " << r.level << (r.won ? " won" : " lost") << ": template "
                << r.templateIndex << ", reward " << r.reward << ", units at the end "
                << r.unitsAtEnd << ", money " << r.money << '\n';
    });
  }
  ~LevelCounter() { LevelEvents::Unlisten(token_); }
  void SceneLoaded() {
    if (ended_) ++completed_;
    ended_ = false;
  }
  int completed() const { return completed_; }

 private:
  int token_;
  bool ended_ = false;
  int completed_ = 0;
};

}  // namespace

int RunHeadless(const RunOptions& o) {
  LogPrinter printer;
  ResetGameProcess({o.seed, o.screenWidth, o.screenHeight});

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
    try {
      fl::Host host({o.content});
      GameLayers::Resolve(host.physics()->layers());  // every layer the game names is in the file
      fl::World& world = host.world();
      // Every save of a frame goes to disk in one commit at the end of that frame.
      world.AddSystem<fl::StoreFlush>(store);
      // The integration layer starts once, before the first scene.
      Subsystem::IntegrationSubsystem::Initialize(o.content);
      GreedyBot bot;
      const bool botPlays = o.bot == "greedy";
      fl::PhaseHook input = host.OnInput([&] {
        script.Apply(fl::Time::frameCount);
        if (botPlays) bot.Act(world);
      });
      const bool untilClosed = o.presenter && o.presenter->RunsUntilClosed();
      if (o.presenter && !o.presenter->Attach(world)) status = 1;
      if (status == 0) host.BuildScene();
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
      std::cerr << "frostline: bad content: " << Describe(e, o.content) << '\n';
      status = 2;
    }
  }
  fl::Store::SetCurrent(nullptr);
  if (o.presenter && status == 0) status = o.presenter->Finish();
  return status;
}

int CheckContent(const std::filesystem::path& content) {
  fl::World world;
  fl::ContentLoader loader(world, content);
  try {
    loader.CheckAll("scene.json");
    fl::CheckAnimators(loader, world);
  } catch (const fl::ContentError& e) {
    std::cerr << "frostline: bad content: " << Describe(e, content) << '\n';
    return 2;
  }
  std::cout << "content is sound: " << content.string() << '\n';
  return 0;
}

#include "app/HeadlessGame.h"

#include <iostream>
#include <memory>

#include "app/ContentCheck.h"
#include "app/GreedyBot.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/ScreenPresser.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFileSink.h"
#include "engine/content/ContentLoader.h"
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

// Counts levels that have ended and whose end screen has been left (the next scene load), and
// tells the observer of both.
class LevelCounter {
 public:
  explicit LevelCounter(RunObserver& observer) : observer_(observer) {
    token_ = LevelEvents::Listen([this](const LevelResult& r) {
      ended_ = true;
      observer_.LevelEnded(r);
    });
  }
  ~LevelCounter() { LevelEvents::Unlisten(token_); }
  void SceneLoaded(int frame) {
    if (!ended_) return;
    ended_ = false;
    ++completed_;
    observer_.LevelLeft(frame - leftAt_);
    leftAt_ = frame;
  }
  int completed() const { return completed_; }

 private:
  RunObserver& observer_;
  int token_;
  bool ended_ = false;
  int completed_ = 0;
  int leftAt_ = 0;
};

}  // namespace

int RunHeadless(const RunOptions& o, RunObserver* observer) {
  RunObserver nobody;
  RunObserver& watch = observer ? *observer : nobody;

  InputScript script;
  try {
    if (o.inputFile) script = InputScript::Load(*o.inputFile);
  } catch (const fl::ContentError& e) {
    std::cerr << "frostline: bad input track: " << e.what() << '\n';
    return 2;
  }
  // A recorded track replays on what it was recorded on, unless the command line says otherwise.
  fl::EngineProcessState process{o.seed, o.screenWidth, o.screenHeight};
  if (script.seed() && !o.seedGiven) process.seed = *script.seed();
  if (script.screen() && !o.screenGiven) {
    process.screenWidth = script.screen()->width;
    process.screenHeight = script.screen()->height;
  }
  ResetGameProcess(process);

  auto store = o.memoryStore ? std::make_unique<fl::Store>()
                             : std::make_unique<fl::Store>(o.dataDir / "prefs.sqlite");
  if (o.startState) o.startState(*store);
  fl::Store::SetCurrent(store.get());
  LevelCounter levels(watch);
  const bool botPlays = o.bot == "greedy" || o.bot == "idle";
  // A bot playing for levels gets a generous frame budget so a stuck run still ends.
  const bool budgeted = o.levels > 0 && o.frames == 0 && botPlays;
  const int frameLimit = budgeted ? kBotFramesPerLevel * o.levels : o.frames;
  int status = 0;
  int frame = 0;
  {
    namespace Subsystem = Tarvik::Client::Integration::Runtime::Subsystem;
    Subsystem::OutsideServices services(o.dataDir, o.online);
    try {
      fl::Host host({o.content});
      GameLayers::Resolve(host.physics()->layers());  // every layer the game names is in the file
      fl::World& world = host.world();
      // Every save of a frame goes to disk in one commit at the end of that frame.
      world.AddSystem<fl::StoreFlush>(*store);
      // The integration layer starts once, before the first scene.
      Subsystem::IntegrationSubsystem::Initialize(o.content);
      GreedyBot greedy;
      ScreenPresser idle;
      const bool greedyPlays = o.bot == "greedy", idlePlays = o.bot == "idle";
      fl::PhaseHook input = host.OnInput([&] {
        script.Apply(world, fl::Time::frameCount);
        if (greedyPlays) greedy.Act(world);
        if (idlePlays) idle.Act(world);
      });
      if (o.audioOut)
        world.AddSystem<fl::AudioSystem>(fl::ClipLibrary::Load(o.content, fl::AudioMixer::kRate),
                                         std::make_unique<fl::WavFileSink>(*o.audioOut));
      const bool untilClosed = o.presenter && o.presenter->RunsUntilClosed();
      // Nobody draws a run without a presenter; one that draws says which frames it draws.
      world.SetFrameDrawn(o.presenter != nullptr);
      if (o.presenter && !o.presenter->Attach(world)) status = 1;
      // The window has its size by now: that is the screen the recording starts from.
      InputRecorder* recorder =
          o.recordFile ? &world.AddSystem<InputRecorder>(process.seed) : nullptr;
      if (status == 0) host.BuildScene();
      int loads = world.sceneLoads();
      while (status == 0 && (frameLimit == 0 || frame < frameLimit)) {
        world.Step();
        host.loader().ThrowDeferredError();  // a level template is built when first played
        ++frame;
        watch.FrameDone(frame);
        if (o.presenter && !o.presenter->AfterFrame()) break;
        if (world.sceneLoads() != loads) {
          loads = world.sceneLoads();
          levels.SceneLoaded(frame);
          if (o.levels > 0 && levels.completed() >= o.levels) break;
        }
        if (watch.Satisfied()) break;
        // Without a bot or a window nobody plays once the track is over.
        if (o.frames == 0 && !botPlays && !untilClosed && script.Finished(fl::Time::frameCount))
          break;
      }
      if (fl::AudioSystem* audio = world.GetSystem<fl::AudioSystem>();
          audio && !audio->Finish() && status == 0) {
        std::cerr << "frostline: cannot write the sound to "
                  << (o.audioOut ? o.audioOut->string() : "the sound card") << '\n';
        status = 1;
      }
      if (recorder && status == 0 && !recorder->Save(*o.recordFile, frame)) {
        std::cerr << "frostline: cannot write the recording " << o.recordFile->string() << '\n';
        status = 1;
      }
    } catch (const fl::ContentError& e) {
      std::cerr << "frostline: bad content: " << DescribeContentError(e, o.content) << '\n';
      status = 2;
    }
  }
  fl::Store::SetCurrent(nullptr);
  if (o.presenter && status == 0) status = o.presenter->Finish();
  if (status == 0 && budgeted && frame >= frameLimit && levels.completed() < o.levels) {
    std::cerr << "frostline: the " << o.bot << " bot got stuck: " << levels.completed() << " of "
              << o.levels << " levels done in " << frame << " frames\n";
    status = 1;
  }
  return status;
}

#include "app/HeadlessGame.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <memory>

#include "app/BotTable.h"
#include "app/ContentCheck.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/LevelCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFileSink.h"
#include "engine/content/ContentError.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/time/Time.h"
#include "game/GameProcess.h"
#include "game/host/GameHost.h"

namespace {

// What a run is set to do before it starts: who plays and how long it may last.
struct RunPlan {
  const BotKind& bot;
  int frameLimit;  // 0: none
  // The frame limit is the generous budget of a bot playing for levels: reaching it means the
  // bot got stuck.
  bool budgeted;
};

RunPlan PlanOf(const RunOptions& o, const BotKind& bot) {
  const bool budgeted = o.levels > 0 && o.frames == 0 && bot.playsLevels;
  return {bot, budgeted ? BotFrameBudget(o.levels) : o.frames, budgeted};
}

// False (reported) when the track of --input is bad.
bool LoadTrack(const RunOptions& o, InputScript& script) {
  try {
    if (o.inputFile) script = InputScript::Load(*o.inputFile);
    return true;
  } catch (const fl::ContentError& e) {
    std::cerr << "frostline: bad input track: " << e.what() << '\n';
    return false;
  }
}

// A recorded track replays on what it was recorded on, unless the command line says otherwise.
fl::EngineProcessState ProcessOf(const RunOptions& o, const InputScript& script) {
  fl::EngineProcessState process{o.seed, o.screenWidth, o.screenHeight};
  if (script.seed() && !o.seedGiven) process.seed = *script.seed();
  if (script.screen() && !o.screenGiven) {
    process.screenWidth = script.screen()->width;
    process.screenHeight = script.screen()->height;
  }
  return process;
}

GameHostOptions HostOptionsOf(const RunOptions& o) {
  return {.content = o.content,
          .dataDir = o.dataDir,
          .memoryStore = o.memoryStore,
          .online = o.online,
          .startState = o.startState};
}

// The run's own input, every frame: the track's events, then the bot's answer.
fl::PhaseHook FeedInput(GameHost& game, InputScript& script, Bot* bot) {
  fl::World& world = game.world();
  return game.engine().OnInput([&world, &script, bot] {
    script.Apply(world, fl::Time::frameCount);
    if (bot) bot->Act(world);
  });
}

// The presenter (if any) and the recorder (with --record) join the world; 0, or 1 (reported)
// when the presenter cannot show anything.
int AttachPresenterAndRecorder(const RunOptions& o, fl::World& world, uint32_t seed,
                               InputRecorder*& recorder) {
  // Nobody draws a run without a presenter; one that draws says which frames it draws.
  world.SetFrameDrawn(o.presenter != nullptr);
  if (o.presenter && !o.presenter->Attach(world)) return 1;
  // The window has its size by now: that is the screen the recording starts from.
  if (o.recordFile) recorder = &world.AddSystem<InputRecorder>(seed);
  return 0;
}

// With --audio-out the run's sound is mixed into its WAV file (a window opens the sound card
// itself, when it attaches).
void AttachAudioFile(const RunOptions& o, fl::World& world) {
  if (!o.audioOut) return;
  fl::AudioSystem::AddTo(world, o.content, std::make_unique<fl::WavFileSink>(*o.audioOut));
}

// 0, or 1 (reported) when the sound could not be written to its file or the sound card.
int FinishAudio(const RunOptions& o, fl::World& world) {
  fl::AudioSystem* audio = world.GetSystem<fl::AudioSystem>();
  if (!audio || audio->Finish()) return 0;
  std::cerr << "frostline: cannot write the sound to "
            << (o.audioOut ? o.audioOut->string() : "the sound card") << '\n';
  return 1;
}

// Steps the game until the run is over; returns the frames played.
int PlayFrames(const RunOptions& o, const RunPlan& plan, GameHost& game, const InputScript& script,
               RunObserver& watch, LevelCounter& levels) {
  const bool untilClosed = o.presenter && o.presenter->RunsUntilClosed();
  fl::World& world = game.world();
  levels.Start(world.sceneLoads());
  int frame = 0;
  while (plan.frameLimit == 0 || frame < plan.frameLimit) {
    game.Step();
    ++frame;
    watch.FrameDone(frame);
    if (o.presenter && !o.presenter->AfterFrame()) break;
    levels.AfterFrame(world.sceneLoads(), frame);
    if (o.levels > 0 && levels.completed() >= o.levels) break;
    if (watch.Satisfied()) break;
    // Without a bot or a window nobody plays once the track is over.
    if (o.frames == 0 && !plan.bot.playsLevels && !untilClosed &&
        script.Finished(fl::Time::frameCount))
      break;
  }
  return frame;
}

// 0, or 1 (reported) when the recording cannot be written.
int SaveRecording(const RunOptions& o, InputRecorder* recorder, int frames) {
  if (!recorder || recorder->Save(*o.recordFile, frames)) return 0;
  std::cerr << "frostline: cannot write the recording " << o.recordFile->string() << '\n';
  return 1;
}

// The status of a run that played `frames` frames, once the game has gone.
int ExitStatus(const RunOptions& o, const RunPlan& plan, int status, int frames,
               const LevelCounter& levels) {
  if (o.presenter && status == 0) status = o.presenter->Finish();
  if (status == 0 && plan.budgeted && frames >= plan.frameLimit && levels.completed() < o.levels) {
    std::cerr << "frostline: the " << plan.bot.name << " bot got stuck: " << levels.completed()
              << " of " << o.levels << " levels done in " << frames << " frames\n";
    status = 1;
  }
  return status;
}

}  // namespace

int BotFrameBudget(int levels) {
  return int(
      std::min<int64_t>(int64_t(kBotFramesPerLevel) * levels, std::numeric_limits<int>::max()));
}

int RunHeadless(const RunOptions& o, RunObserver* observer) {
  RunObserver nobody;
  RunObserver& watch = observer ? *observer : nobody;
  const BotKind* bot = BotTable::Find(o.bot);
  if (!bot) {
    std::cerr << "frostline: no bot is called " << o.bot << '\n';
    return 2;
  }
  const RunPlan plan = PlanOf(o, *bot);
  InputScript script;
  if (!LoadTrack(o, script)) return 2;
  const fl::EngineProcessState process = ProcessOf(o, script);
  ResetGameProcess(process);

  LevelCounter levels(watch);
  int status = 0, frames = 0;
  try {
    GameHost game(HostOptionsOf(o));
    const std::unique_ptr<Bot> player = bot->make ? bot->make(process.seed) : nullptr;
    const fl::PhaseHook input = FeedInput(game, script, player.get());
    AttachAudioFile(o, game.world());
    InputRecorder* recorder = nullptr;
    status = AttachPresenterAndRecorder(o, game.world(), process.seed, recorder);
    if (status == 0) {
      game.BuildScene();
      frames = PlayFrames(o, plan, game, script, watch, levels);
      watch.RunEnded(game.store());
      // Both are written whatever became of the other: a sound file that failed loses no track.
      const int audio = FinishAudio(o, game.world());
      const int recording = SaveRecording(o, recorder, frames);
      status = std::max(audio, recording);
    }
  } catch (const SaveInUse& e) {
    std::cerr << "frostline: " << e.what() << '\n';
    return 1;
  } catch (const fl::ContentError& e) {
    std::cerr << "frostline: bad content: " << DescribeContentError(e, o.content) << '\n';
    status = 2;
  }
  return ExitStatus(o, plan, status, frames, levels);
}

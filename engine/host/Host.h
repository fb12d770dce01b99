#pragma once
// One boot of the engine, the same for the program, the tests and the benchmarks: a world with
// its physics (layer names and matrix from the content's physics.json), the content loader as
// the world's scene builder, and the start of every frame's input (the pointer's per-frame
// state cleared, the social platform's pending callbacks delivered) before whatever the run
// feeds in. What shows the world (a window, screenshots) attaches to world(); what plays it (a
// person, an input track, the bot, a test) adds itself with OnInput.
//
// Process-wide engine state (clock, random generator, pointer, screen, haptic counts, social
// platform) is put back by ResetEngineProcess; the game adds its own statics on top (see
// game/GameProcess.h).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/FramePhases.h"

namespace fl {

class ContentLoader;
class PhysicsWorld;
class World;

struct HostOptions {
  std::filesystem::path content;
  std::string sceneFile = "scene.json";
  bool physics = true;  // false: a world without physics (queries find nothing)
  // Game seconds each physics step covers (PhysicsWorld::fixedStep): the game's bodies move
  // and meet 30 times a second of game time, whatever the frame rate. 0: a step every frame.
  float physicsStep = 1.0f / 30;
};

class Host {
 public:
  // Throws ContentError when physics.json is bad.
  explicit Host(HostOptions options);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  World& world() const { return *world_; }
  ContentLoader& loader() const { return *loader_; }
  PhysicsWorld* physics() const { return physics_; }
  const HostOptions& options() const { return options_; }

  // Builds scene 0 now (its start-up handlers run). Both throw ContentError when a template
  // built on demand meanwhile (a level, when first played) turned out bad.
  void BuildScene();
  void Step(int frames = 1);
  // Runs `feed` in every frame's input phase, after the frame's pointer state is cleared; feeds
  // of higher order run later (a window's events after a scripted track's, so a finger wins).
  [[nodiscard]] PhaseHook OnInput(std::function<void()> feed, int order = PhaseOrder::kScript);

 private:
  HostOptions options_;
  std::unique_ptr<World> world_;
  PhysicsWorld* physics_ = nullptr;
  std::unique_ptr<ContentLoader> loader_;
  PhaseHook frameStart_;
};

struct EngineProcessState {
  uint32_t seed = 5489u;  // the random generator's default seed
  int screenWidth = 1080;
  int screenHeight = 1920;
};
// Puts the engine's process-wide state back to a fresh start.
void ResetEngineProcess(const EngineProcessState& state = {});

}  // namespace fl

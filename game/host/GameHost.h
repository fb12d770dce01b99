#pragma once
// One boot of the game, the same for the headless program, the window, the web page, the tests
// and the benchmarks: on top of the engine's boot (fl::Host) the save store made current with
// one commit per frame (StoreFlush), the outside services' stand-ins recording into the data
// folder, every collision layer the game names looked up in the content's physics.json, and the
// integration layer started before the first scene.
//
// A game on a save on disk holds the save's lock (fl::SaveLock) from before the save is read until
// after it is closed: a second game on the same data folder is refused with SaveInUse.
//
// It does not put the process-wide state back (ResetGameProcess does, before it) and builds no
// scene until BuildScene: what shows or plays the run attaches to the world in between.
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/FramePhases.h"
#include "engine/store/SaveLock.h"

namespace fl {
class ContentLoader;
class Host;
class Store;
class World;
}  // namespace fl
namespace Tarvik::Client::Integration::Runtime::Subsystem {
class OutsideServices;
}

struct GameHostOptions {
  std::filesystem::path content{};
  // The save (prefs.sqlite) and the outbox of the outside services.
  std::filesystem::path dataDir{};
  bool memoryStore = false;  // the save never touches the disk (the simulator)
  bool online = false;       // the connectivity probe may use the network
  // A store the caller keeps instead of one of the host's own (a test that boots the game again
  // on the same save); it must outlive the host.
  fl::Store* store = nullptr;
  // Sets values in the store before the game first reads it (where a simulator block starts).
  std::function<void(fl::Store&)> startState{};
};

// Another game holds the save of the data folder; what() names the folder and that game's process.
class SaveInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class GameHost {
 public:
  // Throws fl::ContentError when physics.json is bad or lacks a layer the game names, and
  // SaveInUse when another game plays on the same save.
  explicit GameHost(GameHostOptions options);
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  fl::Host& engine() const { return *engine_; }
  fl::World& world() const;
  fl::ContentLoader& loader() const;
  fl::Store& store() const { return *store_; }
  const GameHostOptions& options() const { return options_; }

  // Builds scene 0 now; both throw fl::ContentError when a template built on demand (a level,
  // when first played) turned out bad.
  void BuildScene();
  void Step(int frames = 1);

 private:
  GameHostOptions options_;
  fl::SaveLock saveLock_;  // held until the store below has closed
  std::unique_ptr<fl::Store> ownStore_;
  fl::Store* store_;
  std::unique_ptr<Tarvik::Client::Integration::Runtime::Subsystem::OutsideServices> services_;
  std::unique_ptr<fl::Host> engine_;
};

#pragma once
// One run of the game: the world, the store, the content and the input, stepped on the virtual
// clock until the frame or level budget is spent. A presenter (screenshots, or the window with its
// real clock) may show it; without one nothing is drawn. The run prints nothing itself: what it
// does goes to its observer, and the engine log to whoever listens (RunLog).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/Presenter.h"
#include "app/RunObserver.h"

namespace fl {
class Store;
}

struct RunOptions {
  std::filesystem::path content;
  std::filesystem::path dataDir;
  std::optional<std::filesystem::path> inputFile;
  int frames = 0;  // 0: no frame limit
  int levels = 0;  // 0: no level limit
  uint32_t seed = 0;
  bool online = false;       // the connectivity probe may use the network
  std::string bot = "none";  // who plays: a name of BotTable
  int screenWidth = 1080;
  int screenHeight = 1920;
  // Given on the command line: the input track's own seed or screen size does not replace it.
  bool seedGiven = false;
  bool screenGiven = false;
  Presenter* presenter = nullptr;  // screenshots or the window; null: nothing is drawn
  bool memoryStore = false;        // the save store never touches the disk (the simulator)
  // Sets values in the store before the game first reads it (where a simulator block starts).
  std::function<void(fl::Store&)> startState;
  // Writes the run's input to this file as an input track that replays the run.
  std::optional<std::filesystem::path> recordFile;
  // Mixes the run's sound into this WAV file (16-bit stereo, 48 kHz): frame n of the run is
  // 800 sound frames from 800 (n - 1). Without it (and without a window) nothing sounds.
  std::optional<std::filesystem::path> audioOut;
};

// A bot asked for levels with no frame limit gets this many frames per level; a run that needs
// more is stuck.
constexpr int kBotFramesPerLevel = 60 * 60 * 5;
// The frames of that budget for `levels` levels, no more than an int holds.
int BotFrameBudget(int levels);

// Returns the process exit status: 0; 1 when the save is held by another game, when the
// presenter cannot show anything or left something asked of it undone (a screenshot not taken),
// when a bot's run got stuck (its frame budget ran out before its levels were done), or when the
// recording or the sound could not be written; 2 for bad content or input. Problems are reported
// on stderr.
int RunHeadless(const RunOptions& options, RunObserver* observer = nullptr);

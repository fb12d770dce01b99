#pragma once
// One run of the game: the world, the store, the content and the input, stepped on the virtual
// clock until the frame or level budget is spent. A presenter (screenshots, or the window with its
// real clock) may show it; without one nothing is drawn.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/InputScript.h"
#include "app/Presenter.h"

struct RunOptions {
  std::filesystem::path content;
  std::filesystem::path dataDir;
  std::optional<std::filesystem::path> inputFile;
  int frames = 0;  // 0: no frame limit
  int levels = 0;  // 0: no level limit
  uint32_t seed = 0;
  bool online = false;       // the connectivity probe may use the network
  std::string bot = "none";  // "greedy": a player stand-in plays
  int screenWidth = 1080;
  int screenHeight = 1920;
  Presenter* presenter = nullptr;  // screenshots or the window; null: nothing is drawn
};

// Returns the process exit status: 0, or 2 for bad content or input (reported on stderr).
int RunHeadless(const RunOptions& options);

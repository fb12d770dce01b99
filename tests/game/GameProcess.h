#pragma once
// What the game tests share: the content folder, and the process-wide state put back before each
// test (game/GameProcess.h).
#include <cstdlib>
#include <filesystem>

#include "game/GameProcess.h"

namespace gametest {

inline std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("FROSTLINE_CONTENT")) return dir;
  return GAME_TEST_CONTENT;  // the source tree's content, for runs outside ctest
}

inline void ResetProcessState() {
  ResetGameProcess();
}

}  // namespace gametest

#pragma once
// What the game tests share: the content folder, every type registered, and the process-wide
// state (statics, clock, random generator, input, screen) put back before each test.
#include <cstdlib>
#include <filesystem>

#include "engine/core/Random.h"
#include "engine/device/Haptics.h"
#include "engine/input/Input.h"
#include "engine/sdk/social/SocialPlatform.h"
#include "engine/time/Time.h"
#include "game/combat/Ending.h"
#include "game/flow/SceneController.h"

namespace gametest {

inline std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("FROSTLINE_CONTENT")) return dir;
  return GAME_TEST_CONTENT;  // the source tree's content, for runs outside ctest
}

inline void ResetProcessState() {
  fl::Time::Reset();
  SceneController::levelActive = false;
  SceneController::level = 0;
  SceneController::inARowK = 1;
  SceneController::sound = 0;
  SceneController::vibr = 0;
  Ending::isActive = false;
  fl::Random::InitState(fl::Random::kDefaultSeed);
  fl::Screen::width = 1080;
  fl::Screen::height = 1920;
  fl::Input::Reset();
  fl::device::Haptics::ResetCounts();
  fl::sdk::SocialPlatform::Reset();
}

}  // namespace gametest

// The save lock of the browser build: the page took its Web Lock on the save before the game
// started (engine/web/site/frostline.js), and a WASI run shares its folder with nobody but its
// runner, so there is nothing more to take here.
#include "engine/store/SaveLock.h"

namespace fl {

SaveLock::~SaveLock() = default;

bool SaveLock::Take(const std::filesystem::path&) {
  return true;
}

}  // namespace fl

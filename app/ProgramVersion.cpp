#include "app/ProgramVersion.h"

std::string ProgramVersion() {
  const std::string describe = FROSTLINE_GIT_DESCRIBE;
  return std::string(FROSTLINE_VERSION) + (describe.empty() ? "" : " (git " + describe + ")");
}

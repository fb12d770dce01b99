#pragma once
// Finds and opens the display module (app/DisplayModule.h) for the runs that draw. Run from its
// build folder the program takes the module beside it; installed, the one in the library folder
// of its own installation (found from where the program is, so the tree can be moved).
#include <filesystem>
#include <string>

#include "app/DisplayModule.h"

class DisplayLoader {
 public:
  // Where this program looks for the module.
  static std::filesystem::path ModulePath();
  // The module's table, opened once and kept for the rest of the process; null with the reason
  // (naming the file) in `error` when it is missing, cannot be opened or is of another build.
  static const DisplayModule* Load(std::string& error);
};

#pragma once
// Where the game's content is when --content does not say: where the program was installed
// (PREFIX/bin/frostline reads PREFIX/share/frostline), or, for a program in the build folder
// of a source tree, that tree's content/. Never the folder the program was started from.
#include <filesystem>
#include <optional>
#include <string>

class ContentFolder {
 public:
  // The folder, or nothing; `searched` names the places looked at.
  static std::optional<std::filesystem::path> Find(std::string& searched);
};

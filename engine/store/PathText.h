#pragma once
// A path as the UTF-8 text the log and SQLite take, whatever the platform's own encoding.
#include <filesystem>
#include <string>

namespace fl::store {

inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace fl::store

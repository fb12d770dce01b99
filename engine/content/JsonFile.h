#pragma once
// Reads the JSON of a content file (or an input track) within stated limits, so that no file can
// make the programs run out of memory or stack: a file holds at most kMaxBytes, and values nest
// at most kMaxDepth arrays and objects deep. nlohmann's parser itself does not recurse, but
// copying, comparing or printing a value does, one C++ frame per level; the depth limit keeps
// all of that shallow. A syntax error names the JSON pointer of the value being read.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fl {

class JsonFile {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t(16) << 20;  // 16 MiB
  static constexpr std::size_t kMaxDepth = 256;

  // Parses `text`; errors are ContentErrors naming `file`.
  static nlohmann::json Parse(std::string_view text, const std::string& file);
  // Reads and parses `path`; errors (unreadable, too large, malformed) name `file`. A file that
  // cannot be read is reported as expecting `unreadable`.
  static nlohmann::json Read(const std::filesystem::path& path, const std::string& file,
                             const std::string& unreadable = "a readable file");
};

}  // namespace fl

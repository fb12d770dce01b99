#pragma once
// Reads the JSON of a content file (or an input track, or the integration settings) within
// stated limits, so that no file can make the programs run out of memory or stack: a file holds
// at most FileSizeLimit::kMaxBytes, refused before it is read, and values nest at most kMaxDepth
// arrays and objects deep. The parser itself does not recurse, but copying, comparing or printing a
// value does, one C++ frame per level; the depth limit keeps all of that shallow. Reading takes
// time in proportion to the text: each value is looked at once. A syntax error names the JSON
// pointer of the value being read.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fl {

class JsonFile {
 public:
  static constexpr std::size_t kMaxDepth = 256;

  // Why a text is not JSON within the depth limit.
  struct Problem {
    enum class Kind { kSyntax, kNumberRange, kTooDeep };
    Kind kind;
    // Where a syntax or number error stopped the parser (1-based; one past the end at an early
    // end); 0 for a container too deep.
    std::size_t byte;
    std::string pointer;   // of the value being read
    std::string expected;  // what it should have been; a syntax error quotes the text it read
  };

  // Parses `text` into `out`, or says why it cannot.
  static std::optional<Problem> TryParse(std::string_view text, nlohmann::json& out);
  // Parses `text`; errors are ContentErrors naming `file`.
  static nlohmann::json Parse(std::string_view text, const std::string& file);
  // The text of `path`. A file that cannot be read is a ContentError naming `file` and expecting
  // `unreadable`; one over the size limit is one too, before any of it is read.
  static std::string ReadText(const std::filesystem::path& path, const std::string& file,
                              const std::string& unreadable = "a readable file");
  // Reads and parses `path`; errors (unreadable, too large, malformed) name `file`.
  static nlohmann::json Read(const std::filesystem::path& path, const std::string& file,
                             const std::string& unreadable = "a readable file");
};

}  // namespace fl

#pragma once
// A fresh folder of the program's own under the system's temporary folder ($TMPDIR), removed
// with everything in it when it goes.
#include <filesystem>
#include <optional>
#include <string_view>

class TempFolder {
 public:
  // "frostline-run" gives /tmp/frostline-run-Xy12Ab; nothing when it cannot be made (always
  // under WASI, which has no temporary folder).
  static std::optional<TempFolder> Make(std::string_view prefix);
  ~TempFolder();
  TempFolder(TempFolder&& other) noexcept;
  TempFolder& operator=(TempFolder&&) = delete;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit TempFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;  // empty once moved from
};

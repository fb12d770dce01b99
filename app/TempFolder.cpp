#include "app/TempFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace fs = std::filesystem;

std::optional<TempFolder> TempFolder::Make(std::string_view prefix) {
#if defined(__wasi__)
  // WASI has no temporary folders: a program there is given its folders.
  (void)prefix;
  return std::nullopt;
#else
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return std::nullopt;
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return std::nullopt;
  return TempFolder(pattern);
#endif
}

TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) {
  other.path_.clear();
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

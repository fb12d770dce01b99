#include "app/ContentFolder.h"

#include "app/ResolvedPath.h"

namespace fs = std::filesystem;

namespace {

bool HoldsContent(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "scene.json", ec);
}

}  // namespace

std::optional<fs::path> ContentFolder::Find(std::string& searched) {
  std::error_code ec;
  const fs::path exe = fs::canonical("/proc/self/exe", ec);
  searched.clear();
  if (!ec) {
    const fs::path installed = (exe.parent_path() / FROSTLINE_DATA_FROM_BIN).lexically_normal();
    searched = installed.string();
    if (HoldsContent(installed)) return installed;
    if (LiesInside(exe, FROSTLINE_BUILD_DIR)) {
      const fs::path source = fs::path(FROSTLINE_SOURCE_DIR) / "content";
      searched += ", " + source.string();
      if (HoldsContent(source)) return source;
    }
  }
  return std::nullopt;
}

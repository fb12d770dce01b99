#include "app/ResolvedPath.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

fs::path ResolvedPath(const fs::path& path) {
  std::error_code ec;
  const fs::path r = fs::weakly_canonical(fs::absolute(path), ec);
  return ec ? fs::absolute(path).lexically_normal() : r;
}

bool LiesInside(const fs::path& file, const fs::path& folder) {
  const fs::path f = ResolvedPath(file), d = ResolvedPath(folder);
  const auto [end, at] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
  // A folder written with a trailing separator ends in an empty part.
  return end == d.end() || (std::next(end) == d.end() && end->empty());
}

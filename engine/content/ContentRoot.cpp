#include "engine/content/ContentRoot.h"

#include <algorithm>
#include <utility>

#include <stb_image.h>

namespace fl {

ContentRoot::ContentRoot(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  canonical_ = std::filesystem::canonical(folder_, ec);
}

bool ContentRoot::Contains(std::string_view file) const {
  if (file.find('\0') != std::string_view::npos || canonical_.empty()) return false;
  // Part by part, as written: the path library would read "a//b" as "a/b".
  for (std::size_t start = 0;;) {
    const std::size_t end = std::min(file.find('/', start), file.size());
    const std::string_view part = file.substr(start, end - start);
    if (part.empty() || part == "..") return false;
    if (end == file.size()) break;
    start = end + 1;
  }
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder_ / file, ec);
  if (ec) return false;
  auto [r, f] =
      std::mismatch(canonical_.begin(), canonical_.end(), resolved.begin(), resolved.end());
  return r == canonical_.end();
}

std::optional<std::string> ContentRoot::PictureProblem(const std::string& file) const {
  if (!Contains(file)) return "a picture inside the content folder";
  const std::filesystem::path path = folder_ / file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info(path.c_str(), &width, &height, &channels)) return std::nullopt;
  if (width <= kMaxPictureSide && height <= kMaxPictureSide) return std::nullopt;
  const std::string side = std::to_string(kMaxPictureSide);
  return "a picture of at most " + side + "x" + side + " pixels (" + file + " is " +
         std::to_string(width) + "x" + std::to_string(height) + ")";
}

}  // namespace fl

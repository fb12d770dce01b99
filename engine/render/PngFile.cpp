#include "engine/render/PngFile.h"

#include <stb_image_write.h>

namespace fl {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgbBottomUp) {
  if (rgbBottomUp.size() < size_t(width) * size_t(height) * 3) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Handing stb the last row with a negative stride writes the picture top row first.
  const int stride = width * 3;
  const uint8_t* last = rgbBottomUp.data() + size_t(height - 1) * size_t(stride);
  return stbi_write_png(file.c_str(), width, height, 3, last, -stride) != 0;
}

}  // namespace fl

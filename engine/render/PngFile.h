#pragma once
// Writes RGB pictures (bottom row first, as OpenGL reads them) as PNG files with stb.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace fl {

// False when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgbBottomUp);

}  // namespace fl

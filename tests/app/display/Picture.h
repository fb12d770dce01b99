#pragma once
// A PNG read back with stb_image, and the few questions the tests ask of it. Coordinates are
// the game's: x from the left, y from the bottom.
#include <stb_image.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace frostline::testing {

struct Pixel {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &width_, &height_, &channels, 3);
    if (!data) throw std::runtime_error("cannot read " + file.string());
    pixels_.assign(data, data + size_t(width_) * size_t(height_) * 3);
    stbi_image_free(data);
  }
  int width() const { return width_; }
  int height() const { return height_; }
  Pixel At(int x, int y) const {
    const size_t i = (size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // How many pixels inside the rectangle pass the test.
  int Count(const fl::Rect& r, const std::function<bool(Pixel)>& test) const {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(height_, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(width_, int(r.x + r.width)); ++x)
        if (test(At(x, y))) ++n;
    return n;
  }
  // The mean x of the pixels of one row that pass the test, or -1 when none does.
  float MeanX(int y, const std::function<bool(Pixel)>& test) const {
    double sum = 0;
    int n = 0;
    for (int x = 0; x < width_; ++x)
      if (test(At(x, y))) {
        sum += x;
        ++n;
      }
    return n ? float(sum / n) : -1;
  }

 private:
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> pixels_;
};

// The lit track: its material's colour brightened or dimmed by the light, never shifted in hue.
inline std::function<bool(Pixel)> LooksLike(fl::Color base, float tolerance = 0.07f) {
  return [base, tolerance](Pixel p) {
    const float sum = float(p.r + p.g + p.b) / 255;
    const float baseSum = base.r + base.g + base.b;
    if (baseSum <= 0 || sum <= 0) return false;
    const float k = sum / baseSum;
    if (k < 0.6f || k > 1.4f) return false;
    return std::abs(float(p.r) / 255 - k * base.r) < tolerance &&
           std::abs(float(p.g) / 255 - k * base.g) < tolerance &&
           std::abs(float(p.b) / 255 - k * base.b) < tolerance;
  };
}

}  // namespace frostline::testing

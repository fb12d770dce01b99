#pragma once
// Draws a world built in code into a small off-screen picture and reads its pixels back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"

namespace fl::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  int Brightest() const { return std::max({r, g, b}); }
};

class OffscreenFixture {
 public:
  static constexpr int kWidth = 270, kHeight = 480;

  // Pictures for sprites go in contentRoot()/sprites before the fixture is made.
  static std::filesystem::path contentRoot() {
    // One folder per process: CTest runs each case in its own process, side by side.
    return std::filesystem::temp_directory_path() /
           ("fl_render_tests_content_" + std::to_string(getpid()));
  }

  explicit OffscreenFixture(OffscreenContext::Api api = OffscreenContext::Api::OpenGL33Core) {
    std::string error;
    context_ = OffscreenContext::Create(error, api);
    if (!context_) throw std::runtime_error("no off-screen context: " + error);
    target_ = std::make_unique<Framebuffer>(kWidth, kHeight, 0);
    renderer_ = std::make_unique<Renderer>(contentRoot());
  }
  ~OffscreenFixture() {
    renderer_.reset();
    target_.reset();
  }

  void Draw(World& world) {
    target_->Bind();
    renderer_->Draw(world, kWidth, kHeight);
    target_->ReadRgb(pixels_);
  }
  // x from the left, y from the bottom, as the game's screen coordinates run.
  Rgb At(int x, int y) const {
    const size_t i = (size_t(y) * kWidth + size_t(x)) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  // Pixels inside [x0, x1) x [y0, y1) brighter than `threshold` in any channel.
  int CountBright(int x0, int y0, int x1, int y1, int threshold) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x)
        if (At(x, y).Brightest() > threshold) ++n;
    return n;
  }
  const Renderer& renderer() const { return *renderer_; }
  Renderer& renderer() { return *renderer_; }
  // The picture last drawn, RGB, bottom row first (as WritePng takes it).
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  std::unique_ptr<OffscreenContext> context_;
  std::unique_ptr<Framebuffer> target_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<uint8_t> pixels_;
};

}  // namespace fl::testing

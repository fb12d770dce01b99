#pragma once
// The game's own scene drawn off-screen (EGL on Mesa llvmpipe; no display, no GPU) at a phone's
// proportions, over a track laid from the content's chunks. A picture is compared with the same
// frame drawn with some objects hidden, so a test counts only what those objects add. Pictures
// are written next to the test binary for a look by eye.
#include <memory>

#include "engine/core/Camera.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {

struct Shot {
  static constexpr int kW = 540, kH = 960;
  std::vector<uint8_t> rgb;  // bottom row first
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * kW + size_t(x)) * 3]; }
};

// The pixels that differ between two pictures of the same frame, and where they are.
struct Changed {
  int count = 0;
  float meanX = 0, lowY = Shot::kH, highY = 0;  // y from the bottom
  fl::Color mean{0, 0, 0, 1};                   // of the first picture's pixels

  // Only those with y in [fromY, toY).
  static Changed Between(const Shot& a, const Shot& b, int fromY = 0, int toY = Shot::kH) {
    Changed c;
    double sumX = 0, r = 0, g = 0, bl = 0;
    for (int y = std::max(fromY, 0); y < std::min(toY, Shot::kH); ++y)
      for (int x = 0; x < Shot::kW; ++x) {
        const uint8_t* p = a.At(x, y);
        const uint8_t* q = b.At(x, y);
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 40) continue;
        ++c.count;
        sumX += x;
        r += p[0], g += p[1], bl += p[2];
        c.lowY = std::min(c.lowY, float(y));
        c.highY = std::max(c.highY, float(y));
      }
    if (c.count == 0) return c;
    c.meanX = float(sumX / c.count);
    c.mean = {float(r / c.count / 255), float(g / c.count / 255), float(bl / c.count / 255), 1};
    return c;
  }
};

class PictureFixture : public ColumnTest {
 protected:
  static constexpr int kW = Shot::kW, kH = Shot::kH;

  // The content scene at `level` (its parity picks the flavours), its level taken away.
  void Boot(int level) {
    store.SetInt("Level", level);
    BootContentScene();
    std::string error;
    context = fl::OffscreenContext::Create(error);
    ASSERT_NE(context, nullptr) << error;
    target = std::make_unique<fl::Framebuffer>(kW, kH, 4);
    renderer = std::make_unique<fl::Renderer>(ContentDir());
    for (int i = 0; i < 8; ++i)
      Place("templates/track_chunk", {0, -0.1f, 10.0f * float(i)});
  }
  void TearDown() override {
    renderer.reset();
    target.reset();
    context.reset();
    ColumnTest::TearDown();
  }

  Shot Draw() {
    Shot s;
    target->Bind();
    renderer->Draw(*world, kW, kH);
    target->ReadRgb(s.rgb);
    return s;
  }
  void Save(const Shot& s, const std::string& name) const {
    EXPECT_TRUE(fl::WritePng(std::filesystem::path(TOPPING_PICTURES) / name, kW, kH, s.rgb));
  }
  // The frame drawn again with `hidden` switched off, then on again.
  template <class T>
  Shot DrawWithout(const std::vector<T*>& hidden) {
    for (T* h : hidden)
      Hide(*h, true);
    Shot s = Draw();
    for (T* h : hidden)
      Hide(*h, false);
    return s;
  }
  void Look(fl::Vector3 from, fl::Vector3 at) {
    fl::Camera* cam = fl::Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->transform().SetPositionAndRotation(from, fl::math::LookRotation(at - from, {0, 1, 0}));
  }
  // Runs until the leader is at z.
  void RunTo(float z) {
    for (int f = 0; f < 1200 && leader->transform().position().z < z; ++f)
      Frames(1);
  }

  std::unique_ptr<fl::OffscreenContext> context;
  std::unique_ptr<fl::Framebuffer> target;
  std::unique_ptr<fl::Renderer> renderer;

 private:
  static void Hide(fl::GameObject& o, bool hide) { o.SetActive(!hide); }
  static void Hide(fl::Component& c, bool hide) { c.SetEnabled(!hide); }
};

}  // namespace columntest

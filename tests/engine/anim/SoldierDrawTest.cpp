// The sample soldier look played by the game's animators, drawn off-screen from the side. The
// pictures are saved next to the test (soldier_run.png, soldier_poses.png) for a look by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"

using namespace fl;

namespace {

std::filesystem::path Content() {
  const char* dir = std::getenv("FROSTLINE_CONTENT");
  return dir ? dir : "content";
}

class SoldierDrawTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400, kHeight = 600;

  SoldierDrawTest() : loader(world, Content()) {
    std::string error;
    context = OffscreenContext::Create(error);
    if (!context) throw std::runtime_error("no off-screen context: " + error);
    GameObject* sun = world.CreateObject("Sun");
    sun->transform().localRotation = math::Euler(35, -60, 0);
    sun->AddComponent<DirectionalLight>();
    // From the soldier's right, level with its waist: it faces the right edge of the picture.
    cameraObject = world.CreateObject("Camera");
    cameraObject->transform().localPosition = {7, 1.1f, 0};
    cameraObject->transform().localRotation = math::Euler(0, -90, 0);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 24;
    camera->backgroundColor = {0, 0, 0, 1};
  }

  // A figure on the ground at `at`, its animator in `state`, `seconds` into it.
  Animator* Figure(const std::string& controller, const std::string& state, float seconds,
                   const Vector3& at) {
    GameObject* root = world.CreateObject("Soldier");
    root->transform().localPosition = at;
    auto* animator = root->AddComponent<Animator>();
    animator->controller = world.AddSystem<AnimatorLibrary>().Controller(
        controller, [&](const std::string& file) { return &loader.File(file); });
    world.Instantiate(loader.Asset("templates/visual_soldier"), &root->transform());
    animator->Play(state);
    animator->Advance(seconds);
    return animator;
  }

  void Draw(int width, int height) {
    Framebuffer target(width, height, 4);
    Renderer renderer(Content());
    target.Bind();
    renderer.Draw(world, width, height);
    target.ReadRgb(pixels);
    this->width = width;
    this->height = height;
  }
  bool Lit(int x, int y) const {
    const size_t i = (size_t(y) * width + size_t(x)) * 3;
    return std::max({pixels[i], pixels[i + 1], pixels[i + 2]}) > 24;
  }
  // How wide the figure is between rows y0 and y1 (from the bottom), in pixels.
  int Spread(int y0, int y1) const {
    int lo = width, hi = -1;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width; ++x)
        if (Lit(x, y)) lo = std::min(lo, x), hi = std::max(hi, x);
    return hi < 0 ? 0 : hi - lo + 1;
  }
  int Top() const {
    for (int y = height - 1; y >= 0; --y)
      for (int x = 0; x < width; ++x)
        if (Lit(x, y)) return y;
    return -1;
  }
  int Bottom() const {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (Lit(x, y)) return y;
    return height;
  }
  // How wide the lowest quarter of the figure is: the feet and shins.
  int FeetSpread() const {
    const int bottom = Bottom();
    return Spread(bottom, bottom + (Top() - bottom) / 4);
  }
  void Save(const char* name) {
    const std::filesystem::path file = std::filesystem::current_path() / name;
    ASSERT_TRUE(WritePng(file, width, height, pixels)) << file;
    std::cout << "saved " << file.string() << '\n';
  }

  World world;
  ContentLoader loader;
  std::unique_ptr<OffscreenContext> context;
  GameObject* cameraObject = nullptr;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(SoldierDrawTest, MidRunTheLegsAreApartAndTheFigureStaysUpright) {
  Animator* soldier = Figure("animators/soldier", "Idle", 0.5f, {0, 0, 0});
  Draw(kWidth, kHeight);
  const int idleFeet = FeetSpread(), idleTop = Top();
  ASSERT_GT(idleFeet, 0) << "the figure is in the picture";

  soldier->Play("Run");
  soldier->Advance(0.3f);  // half the cycle: mid-stride, one leg ahead and the other behind
  EXPECT_EQ(soldier->currentStateName(), "Run");
  Draw(kWidth, kHeight);
  Save("soldier_run.png");
  EXPECT_GT(FeetSpread(), idleFeet * 2) << "a stride, not a stance";
  EXPECT_NEAR(Top(), idleTop, kHeight / 20) << "running upright, head up";
}

// Every clip at a telling moment, side by side: idle, run, bridge, sword blow, bow shot, knocked
// down, getting up, and the boss's strike.
TEST_F(SoldierDrawTest, EveryClipHasAPoseToShow) {
  struct Pose {
    const char* controller;
    const char* state;
    float seconds;
  };
  const Pose poses[] = {
      {"animators/soldier", "Idle", 0.5f},   {"animators/soldier", "Run", 0.3f},
      {"animators/soldier", "Bridge", 1},    {"animators/soldier", "Attack", 0.2f},
      {"animators/soldier", "Shoot", 0.55f}, {"animators/soldier", "Death", 1},
      {"animators/soldier", "Up", 0.35f},    {"animators/boss", "Attack", 0.45f}};
  const int n = int(std::size(poses));
  cameraObject->transform().localPosition = {12, 1.1f, 0};
  for (int i = 0; i < n; ++i)
    Figure(poses[i].controller, poses[i].state, poses[i].seconds,
           {0, 0, (i - (n - 1) / 2.0f) * 2.4f});
  Draw(1600, 400);
  Save("soldier_poses.png");
  // Each pose stands in its own column of the picture.
  for (int i = 0; i < n; ++i) {
    const int centre = int((i + 0.5f) * width / n);
    bool any = false;
    for (int y = 0; y < height && !any; ++y)
      for (int x = centre - 40; x < centre + 40 && !any; ++x)
        any = Lit(x, y);
    EXPECT_TRUE(any) << poses[i].state;
  }
}

}  // namespace

// Frames per second of drawing a level at phone resolution (1080 x 1920) off-screen, with
// Mesa's llvmpipe when there is no GPU. The game runs as `frostline run --bot greedy` does
// until the level is under way, then the same frame is drawn again and again; each timed
// iteration waits for the picture to be finished, so the figure is whole frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>

#include "app/HeadlessGame.h"
#include "app/Presenter.h"
#include "engine/core/World.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"

namespace {

constexpr int kWarmUpFrames = 240;  // the level started, the column moving

// Plays until the warm-up is over, then hands the frame to the benchmark's loop and ends.
class BenchPresenter final : public Presenter {
 public:
  BenchPresenter(benchmark::State& state, int width, int height, int samples)
      : state_(state), width_(width), height_(height), samples_(samples) {}

  bool Attach(fl::World& world) override {
    world_ = &world;
    std::string error;
    context_ = fl::OffscreenContext::Create(error);
    if (!context_) {
      state_.SkipWithError(error.c_str());
      return false;
    }
    target_ = std::make_unique<fl::Framebuffer>(width_, height_, samples_);
    renderer_ = std::make_unique<fl::Renderer>(FROSTLINE_CONTENT);
    return true;
  }
  bool AfterFrame() override {
    if (++frames_ < kWarmUpFrames) return true;
    for (auto _ : state_) {
      target_->Bind();
      renderer_->Draw(*world_, width_, height_);
      target_->WaitUntilDrawn();
    }
    state_.counters["fps"] =
        benchmark::Counter(double(state_.iterations()), benchmark::Counter::kIsRate);
    state_.counters["meshes"] = double(renderer_->scene().drawnLastFrame());
    state_.counters["draws"] = double(renderer_->scene().drawCallsLastFrame());
    return false;
  }
  bool RunsUntilClosed() const override { return false; }
  int Finish() override {
    renderer_.reset();
    target_.reset();
    context_.reset();
    return 0;
  }

 private:
  benchmark::State& state_;
  int width_, height_, samples_;
  fl::World* world_ = nullptr;
  int frames_ = 0;
  std::unique_ptr<fl::OffscreenContext> context_;
  std::unique_ptr<fl::Framebuffer> target_;
  std::unique_ptr<fl::Renderer> renderer_;
};

void DrawLevel(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / "frostline_render_bench";
  std::filesystem::remove_all(data);
  RunOptions o;
  o.content = FROSTLINE_CONTENT;
  o.dataDir = data;
  o.bot = "greedy";
  o.frames = kWarmUpFrames + 10;
  const int width = int(state.range(0)), height = int(state.range(1));
  o.screenWidth = width;
  o.screenHeight = height;
  BenchPresenter presenter(state, width, height, int(state.range(2)));
  o.presenter = &presenter;
  // The game's log would drown the figures.
  std::streambuf* out = std::cout.rdbuf(nullptr);
  RunHeadless(o);
  std::cout.rdbuf(out);
  std::cout.clear();
  std::filesystem::remove_all(data);
}

}  // namespace

// The phone's resolution, plain and with 4x multisampling (as screenshots are drawn), and the
// window's default size on a desktop.
BENCHMARK(DrawLevel)
    ->ArgNames({"width", "height", "samples"})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 4})
    ->Args({540, 960, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();

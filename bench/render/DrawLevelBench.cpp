// Frames per second of drawing the game at phone resolution (1080 x 1920) off-screen, with
// Mesa's llvmpipe when there is no GPU. The game runs as `frostline run --bot greedy` does up
// to a chosen frame, then that frame is drawn again and again; each timed iteration waits for
// the picture to be finished, so the figure is whole frames. Besides the rate, each case
// reports what the frame asks of GL (the renderer's own counts): draw calls, all calls (draws
// and state), triangles, and the mesh renderers drawn; and the most calls of any frame of the
// second of play before it, drawn one by one as they come (where things appear and go), the
// first of them left out (it loads every mesh and picture).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/HeadlessGame.h"
#include "app/Presenter.h"
#include "engine/core/World.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "game/base/Column.h"
#include "game/combat/Battlefield.h"

namespace {

// Where the drawn frame is: the first level's column under way, and a frame of the final
// battle of level 12 (every soldier and enemy on the screen).
struct Moment {
  int levels;
  int frame;
  bool battle;  // the frame must be one of a battle still undecided
};
constexpr Moment kRunning{1, 240, false};
constexpr Moment kBattle{12, 23050, true};
constexpr int kFramesBefore = 60;

bool BattleUnderWay(fl::World& world) {
  const Column* column = world.FindObjectOfType<Column>();
  const Battlefield* field = world.GetSystem<Battlefield>();
  return column && field && field->Undecided(*column);
}

// Plays until the moment, then hands its frame to the benchmark's loop and ends.
class BenchPresenter final : public Presenter {
 public:
  BenchPresenter(benchmark::State& state, Moment moment, int width, int height, int samples)
      : state_(state), moment_(moment), width_(width), height_(height), samples_(samples) {}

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
    if (++frames_ < moment_.frame) {
      if (frames_ >= moment_.frame - kFramesBefore) {
        target_->Bind();
        renderer_->Draw(*world_, width_, height_);
        if (frames_ > moment_.frame - kFramesBefore)
          mostCalls_ = std::max(mostCalls_, renderer_->counts().calls());
      }
      return true;
    }
    if (moment_.battle && !BattleUnderWay(*world_)) {
      state_.SkipWithError("the chosen frame is not in a battle: the levels have changed");
      return false;
    }
    for (auto _ : state_) {
      target_->Bind();
      renderer_->Draw(*world_, width_, height_);
      target_->WaitUntilDrawn();
    }
    const fl::GlState::FrameCounts& counts = renderer_->counts();
    state_.counters["fps"] =
        benchmark::Counter(double(state_.iterations()), benchmark::Counter::kIsRate);
    state_.counters["meshes"] = double(renderer_->scene().drawnLastFrame());
    state_.counters["draws"] = double(counts.draws);
    state_.counters["glCalls"] = double(counts.calls());
    state_.counters["glCallsMostBefore"] = double(mostCalls_);
    state_.counters["triangles"] = double(counts.triangles);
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
  Moment moment_;
  int width_, height_, samples_;
  fl::World* world_ = nullptr;
  int frames_ = 0;
  int mostCalls_ = 0;
  std::unique_ptr<fl::OffscreenContext> context_;
  std::unique_ptr<fl::Framebuffer> target_;
  std::unique_ptr<fl::Renderer> renderer_;
};

void Draw(benchmark::State& state, Moment moment) {
  const auto data = std::filesystem::temp_directory_path() / "frostline_render_bench";
  std::filesystem::remove_all(data);
  RunOptions o;
  o.content = FROSTLINE_CONTENT;
  o.dataDir = data;
  o.bot = "greedy";
  o.levels = moment.levels;
  o.frames = moment.frame + 10;
  const int width = int(state.range(0)), height = int(state.range(1));
  o.screenWidth = width;
  o.screenHeight = height;
  BenchPresenter presenter(state, moment, width, height, int(state.range(2)));
  o.presenter = &presenter;
  // The game's log would drown the figures.
  std::streambuf* out = std::cout.rdbuf(nullptr);
  RunHeadless(o);
  std::cout.rdbuf(out);
  std::cout.clear();
  std::filesystem::remove_all(data);
}

void DrawLevel(benchmark::State& state) {
  Draw(state, kRunning);
}

void DrawBattle(benchmark::State& state) {
  Draw(state, kBattle);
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
BENCHMARK(DrawBattle)
    ->ArgNames({"width", "height", "samples"})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();

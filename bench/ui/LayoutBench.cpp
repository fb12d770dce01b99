// Laying out the game's interface once, as the renderer does every drawn frame and the router
// does on every press: the game scene's screen canvas on a 1080 x 1920 screen, plus N world
// canvases (a name and a bar over each of N units, facing the camera), and a press hit-tested
// against the result.
#include <benchmark/benchmark.h>

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "game/GameProcess.h"
#include "game/host/GameHost.h"
#include "tests/support/ScratchFolder.h"

namespace {

void AddLabels(fl::World& world, int count) {
  for (int i = 0; i < count; ++i) {
    fl::GameObject* unit = world.CreateObject("Unit");
    unit->transform().localPosition = {float(i % 5) - 2, 0.5f, 0.8f * float(i)};
    fl::GameObject* label = world.CreateObject("Label", &unit->transform());
    label->transform().localPosition = {0, 1, 0};
    label->transform().localScale = fl::Vector3(0.005f);
    auto* canvas = label->AddComponent<fl::Canvas>();
    canvas->renderMode = fl::CanvasRenderMode::World;
    canvas->faceCamera = true;
    label->AddComponent<fl::RectTransform>()->sizeDelta = {200, 80};
    fl::GameObject* name = world.CreateObject("Name", &label->transform());
    name->AddComponent<fl::Text>()->text = "$12";
    fl::GameObject* bar = world.CreateObject("Bar", &label->transform());
    auto* rt = bar->AddComponent<fl::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0.3f};
    rt->sizeDelta = {0, 0};
    bar->AddComponent<fl::Image>()->fillAmount = 0.5f;
  }
}

void LayOutTheInterface(benchmark::State& state) {
  ResetGameProcess();
  const fltest::ScratchFolder data;
  {
    GameHost host({.content = FROSTLINE_CONTENT, .dataDir = data.path(), .memoryStore = true});
    host.BuildScene();
    host.Step(60);  // the cover has faded, the start layer waits
    AddLabels(host.world(), int(state.range(0)));
    const fl::Camera* camera = fl::Camera::main();
    const fl::Transform* eye = camera ? &camera->transform() : nullptr;
    fl::CanvasLayout layout;
    for (auto _ : state) {
      layout.Build(host.world(), 1080, 1920, eye);
      benchmark::DoNotOptimize(fl::UiRaycaster::HandlerAt(layout, {540, 900}));
    }
    state.counters["elements"] = double(layout.elements().size());
    state.counters["objects"] = double(host.world().objects().size());
  }
}
BENCHMARK(LayOutTheInterface)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

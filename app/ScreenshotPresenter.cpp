#include "app/ScreenshotPresenter.h"

#include <iostream>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"

namespace {
constexpr int kSamples = 4;  // smooth edges; llvmpipe handles it at full phone resolution
}

ScreenshotPresenter::ScreenshotPresenter(std::filesystem::path content, ScreenshotSchedule shots)
    : content_(std::move(content)), shots_(std::move(shots)) {}

ScreenshotPresenter::~ScreenshotPresenter() {
  // GL objects go before the context they live in.
  renderer_.reset();
  target_.reset();
  context_.reset();
}

bool ScreenshotPresenter::Attach(fl::World& world) {
  std::string error;
  context_ = fl::OffscreenContext::Create(error);
  if (!context_) {
    std::cerr << "frostline: cannot draw off-screen: " << error << '\n';
    return false;
  }
  try {
    target_ = std::make_unique<fl::Framebuffer>(fl::Screen::width, fl::Screen::height, kSamples);
    renderer_ = std::make_unique<fl::Renderer>(content_);
  } catch (const std::exception& e) {
    std::cerr << "frostline: cannot draw off-screen: " << e.what() << '\n';
    return false;
  }
  // Before anything of the frame runs, the world learns whether this one will be drawn.
  planHook_ = world.phases().Add(fl::Phase::Input, fl::PhaseOrder::kFramePlan, [this, &world] {
    world.SetFrameDrawn(shots_.Due(fl::Time::frameCount));
  });
  drawHook_ =
      world.phases().Add(fl::Phase::Draw, fl::PhaseOrder::kSystem, [this, &world] { Draw(world); });
  return true;
}

void ScreenshotPresenter::Draw(fl::World& world) {
  const int frame = fl::Time::frameCount;
  if (!shots_.Due(frame)) return;
  target_->Bind();
  renderer_->Draw(world, target_->width(), target_->height());
  target_->ReadRgb(pixels_);
  shots_.Save(frame, target_->width(), target_->height(), pixels_);
}

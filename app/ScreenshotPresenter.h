#pragma once
// `run --screenshot FILE --at FRAME`: draws the chosen frames off-screen (EGL, no display, no
// GPU) at the run's screen size and saves them as PNG. Only those frames are drawn; the others
// cost nothing.
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Presenter.h"
#include "app/ScreenshotSchedule.h"
#include "engine/core/FramePhases.h"

namespace fl {
class Framebuffer;
class OffscreenContext;
class Renderer;
}  // namespace fl

class ScreenshotPresenter final : public Presenter {
 public:
  ScreenshotPresenter(std::filesystem::path content, ScreenshotSchedule shots);
  ~ScreenshotPresenter() override;

  bool Attach(fl::World& world) override;
  bool AfterFrame() override { return true; }
  bool RunsUntilClosed() const override { return false; }
  int Finish() override { return shots_.Finish(); }

 private:
  void Draw(fl::World& world);

  std::filesystem::path content_;
  ScreenshotSchedule shots_;
  fl::PhaseHook planHook_;
  fl::PhaseHook drawHook_;
  std::unique_ptr<fl::OffscreenContext> context_;
  std::unique_ptr<fl::Framebuffer> target_;
  std::unique_ptr<fl::Renderer> renderer_;
  std::vector<uint8_t> pixels_;
};

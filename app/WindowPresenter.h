#pragma once
// `frostline play`: the game in an SDL2 window. Mouse and touch become the game's pointer and
// press the interface's controls, frames are paced to the target frame rate, and the run lasts
// until the window is closed. Screenshots can be taken from the window too.
//
// On the real clock a frame lasts as long as it really took, as on a phone. Without it every
// frame lasts exactly one step of the target rate, as in headless runs: a slow machine then
// plays slower instead of skipping ahead, and a recording replays frame for frame.
//
// The sound goes to the sound card (SDL's audio device), unless the run writes it to a file.
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Presenter.h"
#include "app/ScreenshotSchedule.h"
#include "engine/core/FramePhases.h"
#include "engine/render/FramePacer.h"

namespace fl {
class Renderer;
class Window;
class WindowInput;
}  // namespace fl

class WindowPresenter final : public Presenter {
 public:
  // width/height 0: a portrait window that fits the display.
  WindowPresenter(std::filesystem::path content, int width, int height, ScreenshotSchedule shots,
                  bool realClock = true);
  ~WindowPresenter() override;

  bool Attach(fl::World& world) override;
  bool AfterFrame() override;
  bool RunsUntilClosed() const override { return true; }
  int Finish() override { return shots_.Finish(); }

 private:
  void Draw(fl::World& world);
  void OpenSound(fl::World& world);

  std::filesystem::path content_;
  int width_, height_;
  ScreenshotSchedule shots_;
  fl::PhaseHook inputHook_;
  fl::PhaseHook drawHook_;
  std::unique_ptr<fl::Window> window_;
  std::unique_ptr<fl::WindowInput> input_;
  std::unique_ptr<fl::Renderer> renderer_;
  fl::FramePacer pacer_;
  std::vector<uint8_t> pixels_;
  bool realClock_;
  bool open_ = true;
};

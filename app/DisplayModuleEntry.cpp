// What frostline-display.so exports: the table of its presenters.
#include "app/DisplayModule.h"
#include "app/ScreenshotPresenter.h"
#include "app/WindowPresenter.h"

namespace {

std::unique_ptr<Presenter> OpenWindow(std::filesystem::path content, int width, int height,
                                      ScreenshotSchedule shots, bool realClock) {
  return std::make_unique<WindowPresenter>(std::move(content), width, height, std::move(shots),
                                           realClock);
}

std::unique_ptr<Presenter> OpenScreenshots(std::filesystem::path content,
                                           ScreenshotSchedule shots) {
  return std::make_unique<ScreenshotPresenter>(std::move(content), std::move(shots));
}

}  // namespace

extern "C" const DisplayModule* frostline_display_module() {
  static const DisplayModule table{DisplayModule::kVersion, OpenWindow, OpenScreenshots};
  return &table;
}

#pragma once
// The window and the screenshots are a module of their own (frostline-display.so) that the
// program opens only for the runs that draw: a headless run then never maps SDL, OpenGL or EGL,
// which cost more to load than the first frame costs to play. The module uses the engine and the
// game of the program that opened it (the program exports them), so both see one world, one
// clock and one set of types.
//
// This header is all that the program and the module share: the one function the module
// exports and the table it returns.
#include <filesystem>
#include <memory>

#include "app/Presenter.h"
#include "app/ScreenshotSchedule.h"

struct DisplayModule {
  // Raised whenever this table, or anything its presenters take or return, changes: a module
  // left from another build is then refused rather than called with the wrong layout. It comes
  // first so that every build can read it.
  static constexpr int kVersion = 1;
  int version = kVersion;
  // `frostline play`: width/height 0 for a portrait window that fits the display.
  std::unique_ptr<Presenter> (*openWindow)(std::filesystem::path content, int width, int height,
                                           ScreenshotSchedule shots, bool realClock) = nullptr;
  // `run --screenshot`: the chosen frames drawn off-screen.
  std::unique_ptr<Presenter> (*openScreenshots)(std::filesystem::path content,
                                                ScreenshotSchedule shots) = nullptr;
};

// The module's file, and the name under which it exports its table.
inline constexpr const char* kDisplayModuleFile = "frostline-display.so";
inline constexpr const char* kDisplayModuleEntry = "frostline_display_module";

extern "C" const DisplayModule* frostline_display_module();

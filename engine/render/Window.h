#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, portrait, resizable. It pumps the
// event queue once a frame: pointer events go to a WindowInput, a resize updates the screen
// size the game reads, minimising pauses the application, closing (or Escape) ends the game.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/WindowInput.h"

namespace fl {

class Window {
 public:
  struct Options {
    std::string title = "Frostline";
    int width = 0, height = 0;  // 0: a portrait window that fits the display
    int samples = 4;            // multisampling; dropped when the driver has none
    std::string icon;           // a PNG for the title bar and task switcher; none if empty
  };

  // The window with its context current; null with SDL's reason in `error`.
  static std::unique_ptr<Window> Open(const Options& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending event; false once the window should close.
  bool PumpEvents(WindowInput& input);
  // Draws go to the window from here on (not to an off-screen framebuffer).
  void BindBackBuffer();
  void Present();
  // Drawable size in pixels; also what fl::Screen holds.
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  void SyncSizes(WindowInput& input);
  std::function<void(bool paused)> onPause;

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool open_ = true;
};

}  // namespace fl

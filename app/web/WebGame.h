#pragma once
// The game in a browser page: the same boot, store, outside services and scene as
// `frostline run`, but its frames come from the page (requestAnimationFrame) with the real time
// between them, its pointer from the page's events, and every frame is drawn into the page's
// WebGL2 canvas. Content and font are in the page's in-memory file system (/content, /fonts);
// the save store is the browser's storage and the outbox goes to the console (/data). The sound
// goes to the page's WebAudio and haptic pulses to navigator.vibrate.
#include <memory>
#include <string>

#include "engine/core/FramePhases.h"
#include "engine/web/BrowserPointer.h"

class GameHost;
namespace fl {
class ContentError;
class Renderer;
}  // namespace fl

class WebGame {
 public:
  WebGame();
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  // Builds the scene for a canvas of width × height pixels. False (with the reason on stderr,
  // which the page shows) when the content or the drawing cannot start.
  bool Start(int width, int height);
  // One frame after `seconds` of real time. False once the game has stopped: a template built
  // on demand (a level, when first played) was bad, which stderr says once.
  bool Frame(double seconds);
  void Resize(int width, int height);
  // Pixels along each edge of the canvas that the phone covers; the interface keeps inside.
  void SetSafeEdges(float left, float bottom, float right, float top);
  void Pause(bool paused);
  fl::web::BrowserPointer& pointer() { return pointer_; }

 private:
  // Runs `step` of the game; false (reported, and the game stopped) when it met bad content.
  template <class Step>
  bool Play(const Step& step);
  static void ReportBadContent(const fl::ContentError& e);

  fl::web::BrowserPointer pointer_;
  std::unique_ptr<GameHost> game_;
  std::unique_ptr<fl::Renderer> renderer_;
  fl::PhaseHook input_;
  fl::PhaseHook draw_;
  double delta_ = 0;
  int logToken_ = -1;
  bool stopped_ = false;
};

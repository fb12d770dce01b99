// The page's way into the game (engine/web/site/frostline.js calls these): start, one frame per
// animation frame, the canvas's size and safe edges, pointer events and the page being hidden.
#include <cstdint>
#include <memory>

#include "app/web/WebGame.h"

#define FL_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {
std::unique_ptr<WebGame> g_game;
}

FL_EXPORT(fl_web_start) int32_t fl_web_start(int32_t width, int32_t height) {
  g_game = std::make_unique<WebGame>();
  if (g_game->Start(width, height)) return 1;
  g_game.reset();
  return 0;
}

// 1 while the game plays on; 0 once it has stopped (the reason is on stderr).
FL_EXPORT(fl_web_frame) int32_t fl_web_frame(double seconds) {
  return g_game && g_game->Frame(seconds) ? 1 : 0;
}

FL_EXPORT(fl_web_resize) void fl_web_resize(int32_t width, int32_t height) {
  if (g_game) g_game->Resize(width, height);
}

// Canvas pixels along each edge that the phone covers (engine/web/site/safe-edges.js).
FL_EXPORT(fl_web_safe_edges)
void fl_web_safe_edges(float left, float bottom, float right, float top) {
  if (g_game) g_game->SetSafeEdges(left, bottom, right, top);
}

FL_EXPORT(fl_web_pause) void fl_web_pause(int32_t paused) {
  if (g_game) g_game->Pause(paused != 0);
}

// kind: 0 down, 1 move, 2 up, 3 cancel; x, y in canvas pixels from the bottom-left corner.
FL_EXPORT(fl_web_pointer) void fl_web_pointer(int32_t kind, int32_t id, float x, float y) {
  if (g_game && kind >= 0 && kind <= 3)
    g_game->pointer().Queue(fl::web::BrowserPointer::Kind(kind), id, {x, y});
}

#include "engine/render/Window.h"

#include <stb_image.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/input/Input.h"
#include "engine/render/Gl.h"

namespace fl {

namespace {

// Nine by sixteen, as tall as 85% of the display allows (960 pixels when it cannot be asked).
void PortraitSize(int& width, int& height) {
  SDL_Rect usable{0, 0, 0, 0};
  int h = 960;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) h = usable.h * 85 / 100;
  h = std::clamp(h, 320, 1920);
  width = h * 9 / 16;
  height = h;
}

SDL_Window* Create(const Window::Options& o, int width, int height, int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
  return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                          height,
                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

// A picture that cannot be read leaves the window with the desktop's default icon: not worth
// failing the game for.
void SetIcon(SDL_Window* window, const std::string& file) {
  if (file.empty()) return;
  int w = 0, h = 0, channels = 0;
  stbi_set_flip_vertically_on_load(0);
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!pixels) return;
  if (SDL_Surface* icon =
          SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  stbi_image_free(pixels);
}

// Only under the address sanitizer's leak check: closing the window unloads the display driver
// (Mesa's DRI library) before the check runs at exit, so what the driver still holds in its
// own globals looks leaked, from a library without a name. Kept loaded, the driver's memory is
// simply still in use, and whatever else is reported comes with the library's name.
void KeepLoadedLibrariesForTheLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> loaded;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* names) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::vector<std::string>*>(names)->push_back(info->dlpi_name);
        return 0;
      },
      &loaded);
  for (const std::string& name : loaded)
    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Options& o, std::string& error) {
  // Touches stay touches and the mouse stays the mouse; WindowInput tells them apart.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to a driver that draws where nobody sees it: only when
  // asked for by name (SDL_VIDEODRIVER=offscreen) is that a window.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY reaches one)";
    return nullptr;
  }
  int width = o.width, height = o.height;
  if (width <= 0 || height <= 0) PortraitSize(width, height);
  auto w = std::unique_ptr<Window>(new Window());
  w->window_ = Create(o, width, height, o.samples);
  if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_ && o.samples > 1) {
    // Some drivers offer no multisampled window; a plain one still plays.
    if (w->window_) SDL_DestroyWindow(w->window_);
    w->window_ = Create(o, width, height, 0);
    if (w->window_) w->context_ = SDL_GL_CreateContext(w->window_);
  }
  if (!w->context_) {
    error = SDL_GetError();
    return nullptr;
  }
  KeepLoadedLibrariesForTheLeakCheck();
  SetIcon(w->window_, o.icon);
  // Frames are paced to the game's target rate by the caller, not by the display.
  SDL_GL_SetSwapInterval(0);
  SDL_GL_GetDrawableSize(w->window_, &w->pixelWidth_, &w->pixelHeight_);
  Screen::width = w->pixelWidth_;
  Screen::height = w->pixelHeight_;
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SyncSizes(WindowInput& input) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
  Screen::width = pixelWidth_;
  Screen::height = pixelHeight_;
  input.SetSizes(ww, wh, pixelWidth_, pixelHeight_);
}

bool Window::PumpEvents(WindowInput& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (input.Handle(e)) continue;
    if (e.type == SDL_QUIT) open_ = false;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) open_ = false;
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          SyncSizes(input);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (onPause) onPause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (onPause) onPause(false);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          open_ = false;
          break;
        default:
          break;
      }
    }
  }
  return open_;
}

void Window::BindBackBuffer() {
  SDL_GL_MakeCurrent(window_, context_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Window::Present() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace fl

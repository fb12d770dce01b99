#include "engine/render/WindowInput.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace fl {

void WindowInput::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
}

Vector2 WindowInput::FromWindow(float x, float y) const {
  const float sx = float(pixelWidth_) / float(windowWidth_);
  const float sy = float(pixelHeight_) / float(windowHeight_);
  return {x * sx, float(pixelHeight_) - y * sy};
}

Vector2 WindowInput::FromTouch(float x, float y) const {
  return {x * float(pixelWidth_), (1 - y) * float(pixelHeight_)};
}

bool WindowInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      Input::Press(FromWindow(float(e.button.x), float(e.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      Input::Move(FromWindow(float(e.motion.x), float(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      Input::Move(FromWindow(float(e.button.x), float(e.button.y)));
      Input::Release();
      return true;
    case SDL_FINGERDOWN:
      if (fingerDown_) return false;
      fingerDown_ = true;
      finger_ = e.tfinger.fingerId;
      Input::Press(FromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
      Input::Move(FromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (!fingerDown_ || e.tfinger.fingerId != finger_) return false;
      fingerDown_ = false;
      Input::Move(FromTouch(e.tfinger.x, e.tfinger.y));
      Input::Release();
      return true;
    default:
      return false;
  }
}

}  // namespace fl

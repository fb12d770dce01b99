#include "app/BotFinger.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/crowd/PlayerController.h"

namespace {
constexpr float kSteerRange = PlayerController::kSteerRange;
constexpr float kDragScale = PlayerController::kDragScale;
}  // namespace

void BotFinger::SteerTo(float x, float maxShift) {
  const float w = float(fl::Screen::width);
  if (!down_) {
    fl::Input::Press({w * 0.5f, fl::Screen::height * 0.3f});
    down_ = true;
    return;  // the frame a press begins moves nothing
  }
  const float shift =
      std::clamp(std::clamp(x, -kSteerRange, kSteerRange) - dragged_, -maxShift, maxShift);
  const float dx = shift * w / kDragScale;
  const fl::Vector3 at = fl::Input::mousePosition();
  // Keep the finger on the screen: re-grip in the middle when it would run off an edge.
  if (at.x + dx < 0 || at.x + dx > w) {
    Lift();
    return;
  }
  fl::Input::Move({at.x + dx, at.y});
  dragged_ = std::clamp(dragged_ + shift, -kSteerRange, kSteerRange);
}

void BotFinger::Press(fl::Vector2 at) {
  if (down_) fl::Input::Release();
  fl::Input::Press(at);
  down_ = true;
}

void BotFinger::Lift() {
  if (down_) fl::Input::Release();
  down_ = false;
}

void BotFinger::NewLevel() {
  Lift();
  dragged_ = 0;
}

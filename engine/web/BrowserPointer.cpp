#include "engine/web/BrowserPointer.h"

#include "engine/input/Input.h"

namespace fl::web {

bool BrowserPointer::Queue(Kind kind, int pointerId, Vector2 at) {
  // A burst of moves within one frame only needs its last position.
  if (kind == Kind::kMove && count_ > 0 && events_[count_ - 1].kind == Kind::kMove &&
      events_[count_ - 1].id == pointerId) {
    events_[count_ - 1].at = at;
    return true;
  }
  if (count_ == kCapacity) return false;
  events_[count_++] = {kind, pointerId, at};
  return true;
}

void BrowserPointer::Apply() {
  for (std::size_t i = 0; i < count_; ++i) {
    const Event& e = events_[i];
    switch (e.kind) {
      case Kind::kDown:
        if (down_) break;
        down_ = true;
        id_ = e.id;
        Input::Press(e.at);
        break;
      case Kind::kMove:
        if (down_ && e.id != id_) break;
        Input::Move(e.at);  // a mouse hovering moves the pointer too, as in the window
        break;
      case Kind::kUp:
      case Kind::kCancel:
        if (!down_ || e.id != id_) break;
        down_ = false;
        Input::Move(e.at);
        Input::Release();
        break;
    }
  }
  count_ = 0;
}

}  // namespace fl::web

#include "app/InputRecorder.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Ui.h"

namespace {

using Event = InputScript::Event;
using Kind = InputScript::Event::Kind;

InputRecorder::PointerState Now() {
  const fl::Vector3 at = fl::Input::mousePosition();
  return {fl::Input::GetMouseButtonDown(0),
          fl::Input::GetMouseButton(0),
          fl::Input::GetMouseButtonUp(0),
          {at.x, at.y}};
}

}  // namespace

InputRecorder::InputRecorder(fl::World& world, uint32_t seed)
    : width_(fl::Screen::width),
      height_(fl::Screen::height),
      hook_(world.phases().Add(fl::Phase::Input, fl::PhaseOrder::kRecorder, [this] { Watch(); })) {
  track_.SetSeed(seed);
  track_.SetScreen({width_, height_});
  last_ = Now();
}

bool InputRecorder::Click(fl::World& world, std::string_view control) {
  if (!fl::ui::Click(control)) return false;
  if (InputRecorder* recorder = world.GetSystem<InputRecorder>()) {
    Event e;
    e.frame = fl::Time::frameCount;
    e.kind = Kind::Click;
    e.control = std::string(control);
    recorder->track_.Add(std::move(e));
  }
  return true;
}

void InputRecorder::Pause(fl::World& world, bool paused) {
  world.SetApplicationPaused(paused);
  if (InputRecorder* recorder = world.GetSystem<InputRecorder>()) {
    Event e;
    e.frame = fl::Time::frameCount;
    e.kind = Kind::Pause;
    e.paused = paused;
    recorder->track_.Add(std::move(e));
  }
}

std::vector<Event> InputRecorder::PointerChange(const PointerState& before,
                                                const PointerState& after, int frame) {
  // Within a frame only the outcome shows: whether a press went down (and where), whether one
  // came up, whether the pointer is held now, and where it is. Each outcome has one shortest
  // story that ends the same.
  std::vector<Event> out;
  fl::Vector2 at = before.position;
  const auto add = [&](Kind kind) {
    Event e;
    e.frame = frame;
    e.kind = kind;
    e.position = kind == Kind::Press ? after.pressPosition : after.position;
    if (kind == Kind::Press) at = after.pressPosition;
    out.push_back(std::move(e));
  };
  if (before.held) {
    if (after.up) add(Kind::Release);
    if (after.down) add(Kind::Press);
    if (after.down && after.up && !after.held) add(Kind::Release);
  } else {
    if (after.down) add(Kind::Press);
    if (after.down && after.up) add(Kind::Release);
    if (after.down && after.up && after.held) add(Kind::Press);
  }
  if (at != after.position) add(Kind::Move);
  return out;
}

void InputRecorder::Watch() {
  const int frame = fl::Time::frameCount;
  if (fl::Screen::width != width_ || fl::Screen::height != height_) {
    width_ = fl::Screen::width;
    height_ = fl::Screen::height;
    Event e;
    e.frame = frame;
    e.kind = Kind::Screen;
    e.position = {float(width_), float(height_)};
    track_.Add(std::move(e));
  }
  const PointerState now = Now();
  for (Event& e : PointerChange(last_, now, frame))
    track_.Add(std::move(e));
  last_ = now;
}

bool InputRecorder::Save(const std::filesystem::path& file, int frames) {
  track_.SetFrames(frames);
  return track_.Save(file);
}

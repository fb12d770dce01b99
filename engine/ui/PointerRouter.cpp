#include "engine/ui/PointerRouter.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace fl {

PointerRouter::PointerRouter(World& world)
    : world_(world),
      hook_(world.phases().Add(Phase::Input, PhaseOrder::kRouter, [this] { Route(); })) {}

void PointerRouter::Route() {
  if (!Input::GetMouseButtonDown(0)) return;
  if (raycaster_.PressAt(world_, Input::pressPosition(), float(Screen::width),
                         float(Screen::height)))
    ++pressesTaken_;
}

}  // namespace fl

#pragma once
// Gives the frame's press to the interface. Every source of pointer input (the window, an input
// track, the bot) only feeds fl::Input, in the input phase; after all of them the press that went
// down this frame goes to the one topmost control under it (UiRaycaster), laid out for the
// screen the game reads (fl::Screen). So a press acts the same whoever made it. The press stays
// the game's as well, as a finger on a phone does: holding on the start layer and dragging
// starts the level and steers in one gesture. Presses by name (ui::Click) do not come this way.
#include "engine/core/FramePhases.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/UiRaycaster.h"

namespace fl {

class World;

class PointerRouter final : public WorldSystem {
 public:
  explicit PointerRouter(World& world);
  int pressesTaken() const { return pressesTaken_; }  // presses a control acted on

 private:
  void Route();

  World& world_;
  UiRaycaster raycaster_;
  int pressesTaken_ = 0;
  PhaseHook hook_;
};

}  // namespace fl

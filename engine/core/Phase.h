#pragma once
// The phases of one frame, in the order World::Step runs them.
//
//   input -> start -> physics -> contacts -> update -> routines -> animate -> late update ->
//   effects -> pre-draw -> draw -> end of frame -> destroys -> scene load
//
// The world does its own work in some of them (Start, Update, the routines' waits, LateUpdate,
// end-of-frame routines, deferred destroys, a requested scene load); engine subsystems (physics,
// animators, particles, splines, presenters) hook into the others, or around the world's own
// work, through FramePhases.
#include <cstdint>
#include <string_view>

namespace fl {

enum class Phase : uint8_t {
  Input,
  Start,
  Physics,
  Contacts,
  Update,
  Routines,
  Animate,
  LateUpdate,
  Effects,
  PreDraw,
  Draw,
  EndOfFrame,
  Destroys,
  SceneLoad,
};
inline constexpr int kPhaseCount = int(Phase::SceneLoad) + 1;

std::string_view PhaseName(Phase phase);

}  // namespace fl

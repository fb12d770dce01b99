#pragma once
// An engine subsystem that lives in one World (physics, animators, particles, splines, a
// presenter): made with World::AddSystem, owned by the world, found with World::GetSystem, and
// gone with it. A system takes part in the frame through the PhaseHooks it holds, so it leaves
// the frame when it goes away.
namespace fl {

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
};

namespace detail {
template <class T>
const void* SystemKey() {
  static const char key = 0;
  return &key;
}
}  // namespace detail

}  // namespace fl

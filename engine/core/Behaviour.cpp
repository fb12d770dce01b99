#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fl {

FL_DEFINE_TYPE(Behaviour)

Behaviour::~Behaviour() = default;

void Behaviour::StateChanged() {
  World& world = gameObject().world();
  const bool active = gameObject().activeInHierarchy();
  if (active && !awoken_) {
    awoken_ = true;
    world.Call(*this, &Behaviour::Awake, "Awake");
  }
  if (active && enabled() && !enableNotified_) {
    enableNotified_ = true;
    world.Call(*this, &Behaviour::OnEnable, "OnEnable");
  } else if ((!active || !enabled()) && enableNotified_) {
    enableNotified_ = false;
    world.Call(*this, &Behaviour::OnDisable, "OnDisable");
  }
  // Routines end with their object's deactivation (not with disabling the behaviour alone).
  if (!gameObject().activeInHierarchy()) StopAllCoroutines();
  ReportLive();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  if (!gameObject().activeInHierarchy()) {
    Log::Warning("A routine cannot start on the inactive object \"" + gameObject().name + "\"");
    return {};
  }
  startedRoutines_ = true;
  return gameObject().world().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
  gameObject().world().routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
  if (startedRoutines_) gameObject().world().routines().StopAll(this);
}

}  // namespace fl

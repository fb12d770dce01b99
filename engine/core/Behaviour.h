#pragma once
// A behaviour is a component with handlers. The world calls them in the frame order of
// World.h; routines started here belong to this behaviour and end with its object.
#include <cstdint>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"

namespace fl {

class Collider;
struct Collision;

class Behaviour : public Component {
  FL_TYPE(Behaviour, Component)
 public:
  ~Behaviour() override;

  // Once, as soon as the object it is on has been built (its fields set, its children made),
  // before any start-up handler of the objects built with it, and whether or not it is active.
  virtual void OnCreated() {}
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnParticleCollision(GameObject&) {}

  bool isActiveAndEnabled() const { return enabled() && gameObject().activeInHierarchy(); }
  bool started() const { return started_; }

  // The per-frame handlers a type has beyond the empty ones declared here. The world walks only
  // the behaviours that have a handler of a phase: most have no LateUpdate, many no Update.
  enum FrameHandler : uint8_t { kUpdate = 1, kLateUpdate = 2 };
  template <class T>
  static constexpr uint8_t FrameHandlersOf() {
    // `&T::Update` points into the class that declares the Update T has. A type that declares
    // one out of our reach (not public) counts as having one.
    constexpr bool emptyUpdate = requires {
      requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    };
    constexpr bool emptyLateUpdate = requires {
      requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
    };
    return uint8_t((emptyUpdate ? 0 : kUpdate) | (emptyLateUpdate ? 0 : kLateUpdate));
  }

  // Runs the routine to its first wait at once.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

 private:
  friend class BehaviourLists;
  friend class World;
  friend class GameObject;
  // Awake, OnEnable and OnDisable as the enabled flag or the object's activeness change.
  void StateChanged() override;
  Behaviour* AsBehaviour() override { return this; }
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable sent and not yet matched by OnDisable
  // Whether it ever started a routine: stopping the routines of one that never did would walk
  // every routine of the world for nothing, as each one that leaves or goes inactive does.
  bool startedRoutines_ = false;
  size_t worldSlot_ = 0;   // index in the world's behaviour list (an asset's are in none)
  size_t updateSlot_ = 0;  // and in its lists of those with an Update, a LateUpdate
  size_t lateUpdateSlot_ = 0;
};

}  // namespace fl

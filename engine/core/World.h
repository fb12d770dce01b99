#pragma once
// The world runs the game: it owns every game object and template asset, calls the behaviours'
// handlers, advances routines, removes destroyed objects and (re)builds the scene. This is what
// game code talks to; the parts it stands on are the object store (WorldObjects), copies of a
// hierarchy (WorldCopy), the behaviours the frame calls (BehaviourLists), the clocks
// (FrameClock) and the destroys waiting to happen (DestroyQueue). Code that only copies, destroys
// or finds objects needs just CurrentWorld.h.
//
// One frame is the fixed list of phases in Phase.h:
//   input -> Start of behaviours not yet started -> physics step (skipped at time scale 0) ->
//   trigger and collision callbacks -> Update -> routines waiting a frame, seconds or a
//   condition -> animators -> LateUpdate -> particles -> spline and mesh rebuilds -> drawing ->
//   routines waiting for the end of the frame -> deferred destroys -> a requested scene load.
// The world does the behaviours', routines' and destroys' part itself; subsystems (WorldSystem)
// hook into phases through phases().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourLists.h"
#include "engine/core/CurrentWorld.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/FrameClock.h"
#include "engine/core/FramePhases.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldObjects.h"
#include "engine/core/WorldSystem.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace fl {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world game code talks to (the most recently created one that is still alive).
  static World& Current();
  static bool HasCurrent();

  // --- subsystems ----------------------------------------------------------------------
  // Who runs in which phase of the frame.
  FramePhases& phases() { return phases_; }
  // The world's one system of type T, made on the first call as T(World&, args...). Systems go
  // after the world's objects, in reverse order of creation.
  template <class T, class... A>
  T& AddSystem(A&&... args) {
    if (T* existing = GetSystem<T>()) return *existing;
    auto owned = std::make_unique<T>(*this, std::forward<A>(args)...);
    T* raw = owned.get();
    systems_.push_back({detail::SystemKey<T>(), std::move(owned)});
    return *raw;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& s : systems_)
      if (s.key == detail::SystemKey<T>()) return static_cast<T*>(s.system.get());
    return nullptr;
  }
  // Takes system T out of the world at once (its hooks leave the frame with it).
  template <class T>
  void RemoveSystem() {
    std::erase_if(systems_, [](const auto& s) { return s.key == detail::SystemKey<T>(); });
  }
  // Builds scene `index` into the world (the content loader installs this).
  std::function<void(World&, int index)> sceneBuilder;
  // Real seconds of the next frame; empty means the virtual clock.
  std::function<double()> realDeltaSource;

  // --- objects -------------------------------------------------------------------------
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Template objects: kept out of the scene, never run handlers, survive scene loads.
  GameObject* CreateAsset(std::string name, Transform* parent = nullptr);
  // Other assets (materials): owned by the world for its whole life.
  template <class T>
  T* AdoptAsset(std::unique_ptr<T> asset) {
    return store_.Adopt(std::move(asset));
  }
  // A copy of `original` (a template asset or a scene object) with references inside the copied
  // hierarchy pointing at the copy. Awake and OnEnable of the copy run before this returns.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const Vector3& position,
                          const Quaternion& rotation, Transform* parent = nullptr);
  // The copy Instantiate makes, as a part of a build under way: scene objects or template
  // assets, `map` filled with every original's copy, references left as they are (the caller
  // decides what they point at) and no handler woken (the build wakes what it made).
  GameObject* CopyHierarchy(const GameObject& original, Transform* parent, bool asAsset,
                            RemapTable& map);
  // Keeps a template asset root out of AssetRoots: an engine's own copy of content (the
  // loader's template it places again and again), not an asset the content names.
  void HideAsset(GameObject& root) { root.hiddenAsset_ = true; }
  // Removes at the end of this frame, or of the first frame `delay` scaled seconds later.
  void Destroy(Object* object, float delay = 0);
  void DontDestroyOnLoad(GameObject& object);

  // Its objects, where the finds below look.
  const WorldObjects& store() const { return store_; }
  GameObject* Find(std::string_view name) const { return store_.Find(name); }
  template <class T>
  T* FindObjectOfType() const {
    return store_.FindObjectOfType<T>();
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    return store_.FindObjectsOfType<T>();
  }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return store_.scene(); }
  // Root objects of the scene, in the order they were created.
  std::vector<GameObject*> Roots() const { return store_.Roots(); }
  // Root objects of the template assets, hidden ones left out.
  std::vector<GameObject*> AssetRoots() const { return store_.AssetRoots(); }

  // --- scenes and frames ---------------------------------------------------------------
  // Requests a load at the end of the frame: everything but the surviving objects is removed and
  // scene `index` is built anew. Static state lives on.
  void LoadScene(int index);
  // Builds a scene at once (boot, tests).
  void LoadSceneNow(int index);
  int sceneLoads() const { return sceneLoads_; }
  // Runs `fn` with object handlers held back, then wakes everything it built in creation order
  // (parents before children, components in order). The content loader builds through this.
  void Build(const std::function<void()>& fn);

  void Step();
  void SetApplicationPaused(bool paused);
  // Whether anyone will draw this frame. Work that only makes the picture (spline meshes) waits
  // for a frame that is drawn; game logic never looks at it. Every frame is, unless whoever
  // runs the world says otherwise: a headless run with no presenter draws nothing, and one that
  // takes screenshots draws only the frames it saves.
  bool frameDrawn() const { return frameDrawn_; }
  void SetFrameDrawn(bool drawn) { frameDrawn_ = drawn; }

  RoutineScheduler& routines() { return routines_; }

  // Called by the engine's own parts.
  void Awaken(GameObject& object);
  void NotifyCreated(GameObject& object);
  void ComponentAdded(Component& component);
  void ActiveChanged(GameObject& object, bool nowActive);
  // Runs a handler; what it throws is logged, and the frame goes on.
  template <class... A>
  void Call(Behaviour& b, void (Behaviour::*handler)(A...), const char* name, A... args);
  void ReportException(const char* where, const std::exception& e);

 private:
  friend class WorldCopy;
  // `components`: how many the object will have, its transform included, so that its list is
  // made at its length once.
  GameObject* Create(std::string name, Transform* parent, bool asset, size_t components = 1);
  // A behaviour's last handlers as it goes: OnDisable if it was enabled, its routines stopped,
  // OnDestroy if it woke.
  void Retire(Behaviour& b);
  void RunDestroys();
  void Remove(GameObject& object);
  void RemoveComponentNow(Component& component);
  // Closes the gaps removals left in the lists of objects and behaviours.
  void Compact();
  void UnloadScene();

  struct SystemSlot {
    const void* key;
    std::unique_ptr<WorldSystem> system;
  };
  FramePhases phases_;
  std::vector<SystemSlot> systems_;
  WorldObjects store_;
  BehaviourLists behaviours_;
  DestroyQueue destroys_;
  RoutineScheduler routines_;
  FrameClock clock_;
  int pendingScene_ = -1;
  int sceneLoads_ = 0;
  int building_ = 0;
  std::vector<GameObject*> builtWhileHeld_;
  bool frameDrawn_ = true;
  World* previous_ = nullptr;
};

template <class... A>
void World::Call(Behaviour& b, void (Behaviour::*handler)(A...), const char* name, A... args) {
  try {
    (b.*handler)(args...);
  } catch (const std::exception& e) {
    ReportException(name, e);
  }
}

}  // namespace fl

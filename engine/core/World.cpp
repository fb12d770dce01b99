#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/WorldCopy.h"

namespace fl {

namespace {
World* current = nullptr;
}  // namespace

World::World() : previous_(current) {
  current = this;
  Time::Reset();
  routines_.onError = [](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      Log::Exception(ex.what(), "routine");
    } catch (...) {
      Log::Exception("unknown exception", "routine");
    }
  };
}

World::~World() {
  routines_.Clear();
  for (auto& o : store_.scene())
    if (o) o->transform().parent_ = nullptr;
  behaviours_.Clear();
  store_.ClearObjects();
  while (!systems_.empty())
    systems_.pop_back();
  store_.ClearOtherAssets();
  current = previous_;
}

World& World::Current() {
  return *current;
}
bool World::HasCurrent() {
  return current != nullptr;
}

// --- objects -----------------------------------------------------------------------------

GameObject* World::Create(std::string name, Transform* parent, bool asset, size_t components) {
  GameObject* o = &store_.Add(*this, std::move(name), asset);
  o->components_.reserve(components);
  ++building_;  // the transform is added before anything can see the object
  o->AddComponent(Transform::StaticType());
  --building_;
  if (parent) {
    o->transform_->parent_ = parent;
    parent->children_.push_back(o->transform_);
  }
  if (building_ > 0) builtWhileHeld_.push_back(o);
  o->RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
  return o;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  return Create(std::move(name), parent, false);
}

GameObject* World::CreateAsset(std::string name, Transform* parent) {
  return Create(std::move(name), parent, true);
}

void World::ComponentAdded(Component& c) {
  GameObject& o = c.gameObject();
  if (Behaviour* b = c.AsBehaviour(); b && !o.isAsset()) {
    behaviours_.Add(*b);
    // Added by code to a finished object: it is created now (a build tells its own at the end).
    if (building_ == 0) Call(*b, &Behaviour::OnCreated, "OnCreated");
  }
  if (building_ == 0 && o.activeInHierarchy()) c.StateChanged();
}

void World::ActiveChanged(GameObject& o, bool) {
  if (building_ > 0) return;
  // A handler may add components (never remove one: that waits for the end of the frame), so
  // the ones there now are the first n, wherever the list moves.
  const size_t n = o.components_.size();
  for (size_t i = 0; i < n; ++i)
    o.components_[i]->StateChanged();
}

void World::Awaken(GameObject& o) {
  ActiveChanged(o, o.activeInHierarchy());
}

void World::Build(const std::function<void()>& fn) {
  ++building_;
  try {
    fn();
  } catch (...) {
    --building_;
    throw;
  }
  if (--building_ > 0) return;
  std::vector<ObjectId> built;
  built.reserve(builtWhileHeld_.size());
  for (GameObject* o : builtWhileHeld_)
    built.push_back(o->id());
  builtWhileHeld_.clear();
  // Everything built hears of its creation before anything built with it wakes.
  for (ObjectId id : built)
    if (auto* o = static_cast<GameObject*>(Object::Resolve(id)); o && !o->isAsset())
      NotifyCreated(*o);
  for (ObjectId id : built) {
    auto* o = static_cast<GameObject*>(Object::Resolve(id));
    if (o && o->activeInHierarchy()) Awaken(*o);
  }
}

void World::NotifyCreated(GameObject& o) {
  // As in ActiveChanged: the behaviours there before the first handler, in order.
  const size_t n = o.components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Behaviour* b = o.components_[i]->AsBehaviour())
      Call(*b, &Behaviour::OnCreated, "OnCreated");
}

GameObject* World::CopyHierarchy(const GameObject& original, Transform* parent, bool asAsset,
                                 RemapTable& map) {
  return WorldCopy::Hierarchy(*this, original, parent, asAsset, map);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  return WorldCopy::Instance(*this, original, parent, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
  const WorldCopy::Pose pose{position, rotation};
  return WorldCopy::Instance(*this, original, parent, &pose);
}

void World::Destroy(Object* object, float delay) {
  if (!object || object->destroyPending_) return;
  if (delay > 0) {
    destroys_.Add(object->id(), clock_.scaledSeconds() + delay);
    return;
  }
  object->destroyPending_ = true;
  destroys_.Add(object->id(), clock_.scaledSeconds());
  // What goes hears at once that it is no longer live, so systems drop it from their queries.
  std::function<void(GameObject&)> request = [&](GameObject& o) {
    o.destroyPending_ = true;
    for (auto& c : o.components_)
      c->ReportLive();
    for (Transform* child : o.transform().children())
      request(child->gameObject());
  };
  if (auto* o = dynamic_cast<GameObject*>(object))
    request(*o);
  else if (auto* c = dynamic_cast<Component*>(object))
    c->ReportLive();
}

void World::DontDestroyOnLoad(GameObject& object) {
  object.transform().root()->gameObject().surviveLoads_ = true;
}

// --- removal -------------------------------------------------------------------------------

namespace {
// `o`'s hierarchy with every object after its children.
void ChildrenFirst(GameObject& o, std::vector<GameObject*>& out) {
  for (Transform* c : o.transform().children())
    ChildrenFirst(c->gameObject(), out);
  out.push_back(&o);
}
}  // namespace

void World::Remove(GameObject& root) {
  // Children go first, and every handler runs before anything is deleted.
  std::vector<GameObject*> tree;
  ChildrenFirst(root, tree);
  for (GameObject* o : tree) {
    o->destroyPending_ = true;
    for (auto& c : o->components_) {
      if (Behaviour* b = c->AsBehaviour()) Retire(*b);
      c->ReportLive();
    }
  }
  root.transform().Detach();
  for (GameObject* o : tree) {
    for (auto& c : o->components_)
      if (Behaviour* b = c->AsBehaviour()) behaviours_.Forget(*b);
    store_.Release(*o);
  }
}

void World::Retire(Behaviour& b) {
  if (b.enableNotified_) {
    b.enableNotified_ = false;
    Call(b, &Behaviour::OnDisable, "OnDisable");
  }
  b.StopAllCoroutines();
  if (b.awoken_) Call(b, &Behaviour::OnDestroy, "OnDestroy");
}

void World::RemoveComponentNow(Component& c) {
  if (Behaviour* b = c.AsBehaviour()) {
    Retire(*b);
    behaviours_.Forget(*b);
  }
  // On its way out from here on, for its own last word too.
  c.destroyPending_ = true;
  c.ReportLive();
  c.gameObject().RemoveComponent(&c);
}

void World::RunDestroys() {
  if (destroys_.empty()) return;
  for (ObjectId id : destroys_.TakeDue(clock_.scaledSeconds())) {
    Object* o = Object::Resolve(id);
    if (!o) continue;
    if (auto* go = dynamic_cast<GameObject*>(o))
      Remove(*go);
    else if (auto* c = dynamic_cast<Component*>(o); c && !dynamic_cast<Transform*>(c))
      RemoveComponentNow(*c);
  }
}

void World::Compact() {
  store_.Compact();
  behaviours_.Compact();
}

void World::UnloadScene() {
  for (GameObject* root : Roots())
    if (!root->surviveLoads_) Remove(*root);
  Compact();
}

// --- scenes and frames ---------------------------------------------------------------------

void World::LoadScene(int index) {
  pendingScene_ = index;
}

void World::LoadSceneNow(int index) {
  UnloadScene();
  ++sceneLoads_;
  if (sceneBuilder) Build([&] { sceneBuilder(*this, index); });
}

void World::ReportException(const char* where, const std::exception& e) {
  Log::Exception(e.what(), where);
}

void World::Step() {
  clock_.Advance(realDeltaSource ? realDeltaSource() : FrameClock::VirtualFrameSeconds());
  routines_.frame = clock_.frame();
  routines_.scaledClock = clock_.scaledSeconds();
  routines_.realClock = clock_.realSeconds();

  phases_.BeginFrame();
  phases_.Run(Phase::Input);
  phases_.Run(Phase::Start, [this] { behaviours_.RunStarts(*this); });
  phases_.Run(Phase::Physics);
  phases_.Run(Phase::Contacts);
  phases_.Run(Phase::Update, [this] { behaviours_.RunUpdates(*this); });
  phases_.Run(Phase::Routines, [this] { routines_.ResumeFrameWaits(); });
  phases_.Run(Phase::Animate);
  phases_.Run(Phase::LateUpdate, [this] { behaviours_.RunLateUpdates(*this); });
  phases_.Run(Phase::Effects);
  phases_.Run(Phase::PreDraw);
  phases_.Run(Phase::Draw);
  phases_.Run(Phase::EndOfFrame, [this] { routines_.ResumeEndOfFrameWaits(); });
  phases_.Run(Phase::Destroys, [this] {
    RunDestroys();
    Compact();
  });
  phases_.Run(Phase::SceneLoad, [this] {
    if (pendingScene_ < 0) return;
    const int index = std::exchange(pendingScene_, -1);
    LoadSceneNow(index);
  });
}

void World::SetApplicationPaused(bool paused) {
  behaviours_.SendApplicationPause(*this, paused);
}

}  // namespace fl

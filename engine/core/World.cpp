#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace fl {

namespace {
World* current = nullptr;
constexpr double kHeadlessFrameRate = 60;
// Delayed destroys compare accumulated frame times, like timed waits.
constexpr double kClockSlack = 1e-7;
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
  for (auto& o : objects_)
    if (o) o->transform().parent_ = nullptr;
  behaviours_.clear();
  updates_.clear();
  lateUpdates_.clear();
  pendingStart_.clear();
  objects_.clear();
  assets_.clear();
  while (!systems_.empty())
    systems_.pop_back();
  assetObjects_.clear();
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
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), asset));
  GameObject* o = owned.get();
  auto& list = asset ? assets_ : objects_;
  o->slot_ = list.size();
  list.push_back(std::move(owned));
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
    b->worldSlot_ = behaviours_.size();
    behaviours_.push_back(b);
    const uint8_t handlers = b->Type().frameHandlers;
    if (handlers & Behaviour::kUpdate) {
      b->updateSlot_ = updates_.size();
      updates_.push_back(b);
    }
    if (handlers & Behaviour::kLateUpdate) {
      b->lateUpdateSlot_ = lateUpdates_.size();
      lateUpdates_.push_back(b);
    }
    pendingStart_.push_back(b);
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

namespace {
// Every field of `type`, its bases' first, as TypeInfo::ForEachField walks them, without a
// std::function call per field: a copy walks every field of every component it copies.
template <class Fn>
void EachField(const TypeInfo& type, Fn&& fn) {
  if (type.base) EachField(*type.base, fn);
  for (const FieldInfo& f : type.fields)
    fn(f);
}

// Objects and components in `o`'s hierarchy: the entries a copy of it adds to its remap table.
size_t CopiedCount(const GameObject& o) {
  size_t n = 1 + o.components().size();
  for (const Transform* child : o.transform().children())
    n += CopiedCount(child->gameObject());
  return n;
}

void RemapTree(GameObject& o, const RemapTable& map) {
  for (const auto& c : o.components())
    EachField(c->Type(), [&](const FieldInfo& f) {
      if (f.remap) f.remap(*c, map);
    });
  for (Transform* child : o.transform().children())
    RemapTree(child->gameObject(), map);
}
}  // namespace

GameObject* World::CopyHierarchy(const GameObject& original, Transform* parent, bool asAsset,
                                 RemapTable& map) {
  map.Reserve(map.size() + CopiedCount(original));
  return CopyTree(original, parent, asAsset, map);
}

GameObject* World::CopyTree(const GameObject& src, Transform* parent, bool asAsset,
                            RemapTable& map) {
  // The lists get their length at once rather than growing through every size to it.
  GameObject& dst = *Create(src.name, parent, asAsset, src.components_.size());
  dst.transform_->children_.reserve(src.transform().children().size());
  dst.layer = src.layer;
  map[src.id()] = dst.id();
  for (const auto& c : src.components()) {
    Component* nc =
        &c->Type() == &Transform::StaticType() ? &dst.transform() : dst.AddComponent(c->Type());
    if (!nc) continue;
    EachField(c->Type(), [&](const FieldInfo& f) { f.copy(*c, *nc); });
    map[c->id()] = nc->id();
  }
  // Where no handler can see it (a build holds them back; assets run none), an inactive copy is
  // made inactive before its children, which are then made inactive as they come rather than
  // walked again afterwards. Otherwise the children are awake before it goes inactive, as they
  // would be if it were built by hand.
  const bool unseen = asAsset || building_ > 0;
  if (unseen) dst.SetActive(src.activeSelf());
  for (Transform* child : src.transform().children())
    CopyTree(child->gameObject(), &dst.transform(), asAsset, map);
  if (!unseen) dst.SetActive(src.activeSelf());
  return &dst;
}

GameObject* World::Copy(const GameObject& original, Transform* parent, const Pose* pose) {
  GameObject* copy = nullptr;
  Build([&] {
    RemapTable map;
    copy = CopyHierarchy(original, parent, false, map);
    RemapTree(*copy, map);
    // Placed before its handlers wake, so Awake already sees where it stands.
    if (pose) copy->transform().SetPositionAndRotation(pose->position, pose->rotation);
  });
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  return Copy(original, parent, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
  const Pose pose{position, rotation};
  return Copy(original, parent, &pose);
}

void World::Destroy(Object* object, float delay) {
  if (!object || object->destroyPending_) return;
  if (delay > 0) {
    destroys_.push_back({object->id(), scaledClock_ + delay});
    return;
  }
  object->destroyPending_ = true;
  destroys_.push_back({object->id(), scaledClock_});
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

GameObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && o->activeInHierarchy() && o->name == name) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (o && !o->transform().parent()) roots.push_back(o.get());
  return roots;
}

std::vector<GameObject*> World::AssetRoots() const {
  std::vector<GameObject*> roots;
  for (const auto& o : assets_)
    if (o && !o->transform().parent() && !o->hiddenAsset_) roots.push_back(o.get());
  return roots;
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
      if (Behaviour* b = c->AsBehaviour()) ForgetBehaviour(*b);
    auto& list = o->isAsset_ ? assets_ : objects_;
    size_t& hole = o->isAsset_ ? assetHole_ : objectHole_;
    hole = std::min(hole, o->slot_);
    list[o->slot_].reset();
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

void World::ForgetBehaviour(Behaviour& b) {
  // An asset's behaviours never joined the lists (ComponentAdded); its slot means nothing.
  if (b.gameObject().isAsset()) return;
  behaviours_[b.worldSlot_] = nullptr;
  const uint8_t handlers = b.Type().frameHandlers;
  if (handlers & Behaviour::kUpdate) updates_[b.updateSlot_] = nullptr;
  if (handlers & Behaviour::kLateUpdate) lateUpdates_[b.lateUpdateSlot_] = nullptr;
  if (!b.started_)
    std::replace(pendingStart_.begin(), pendingStart_.end(), &b, (Behaviour*)nullptr);
  behavioursDirty_ = true;
}

void World::CompactObjects() {
  CompactObjectList(objects_, objectHole_);
  CompactObjectList(assets_, assetHole_);
}

void World::CompactObjectList(std::vector<std::unique_ptr<GameObject>>& list, size_t& hole) {
  if (hole == kNoHole) return;
  const auto from = list.begin() + std::ptrdiff_t(hole);
  list.erase(std::remove_if(from, list.end(), [](const auto& p) { return !p; }), list.end());
  for (size_t i = hole; i < list.size(); ++i)
    list[i]->slot_ = i;
  hole = kNoHole;
}

void World::RemoveComponentNow(Component& c) {
  if (Behaviour* b = c.AsBehaviour()) {
    Retire(*b);
    ForgetBehaviour(*b);
  }
  // On its way out from here on, for its own last word too.
  c.destroyPending_ = true;
  c.ReportLive();
  c.gameObject().RemoveComponent(&c);
}

void World::RunDestroys() {
  if (destroys_.empty()) return;
  std::vector<ObjectId>& due = dueScratch_;
  due.clear();
  std::erase_if(destroys_, [&](const PendingDestroy& d) {
    if (d.when > scaledClock_ + kClockSlack) return false;
    due.push_back(d.id);
    return true;
  });
  for (ObjectId id : due) {
    Object* o = Object::Resolve(id);
    if (!o) continue;
    if (auto* go = dynamic_cast<GameObject*>(o))
      Remove(*go);
    else if (auto* c = dynamic_cast<Component*>(o); c && !dynamic_cast<Transform*>(c))
      RemoveComponentNow(*c);
  }
}

void World::CompactBehaviours() {
  CompactObjects();
  if (!behavioursDirty_) return;
  CompactBehaviourList(behaviours_, &Behaviour::worldSlot_);
  CompactBehaviourList(updates_, &Behaviour::updateSlot_);
  CompactBehaviourList(lateUpdates_, &Behaviour::lateUpdateSlot_);
  std::erase(pendingStart_, nullptr);
  behavioursDirty_ = false;
}

void World::CompactBehaviourList(std::vector<Behaviour*>& list, size_t Behaviour::*slot) {
  std::erase(list, nullptr);
  for (size_t i = 0; i < list.size(); ++i)
    list[i]->*slot = i;
}

void World::UnloadScene() {
  for (GameObject* root : Roots())
    if (!root->surviveLoads_) Remove(*root);
  CompactBehaviours();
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

void World::Call(Behaviour& b, void (Behaviour::*handler)(), const char* name) {
  try {
    (b.*handler)();
  } catch (const std::exception& e) {
    ReportException(name, e);
  }
}

void World::ReportException(const char* where, const std::exception& e) {
  Log::Exception(e.what(), where);
}

void World::RunStarts() {
  const size_t n = pendingStart_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = pendingStart_[i];
    if (!b || !b->isActiveAndEnabled()) continue;
    pendingStart_[i] = nullptr;
    b->started_ = true;
    Call(*b, &Behaviour::Start, "Start");
    behavioursDirty_ = true;
  }
}

void World::RunUpdates(const std::vector<Behaviour*>& list, void (Behaviour::*handler)(),
                       const char* name) {
  // Behaviours added by a handler join next frame (they have not started yet anyway).
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (b && b->started_ && b->isActiveAndEnabled()) Call(*b, handler, name);
  }
}

void World::Step() {
  const double fps = Time::targetFrameRate > 0 ? Time::targetFrameRate : kHeadlessFrameRate;
  const double realDt = realDeltaSource ? realDeltaSource() : 1.0 / fps;
  const double scale = std::max(0.0f, Time::timeScale);
  ++frame_;
  realClock_ += realDt;
  scaledClock_ += realDt * scale;
  Time::frameCount = int(frame_);
  Time::unscaledDeltaTime = float(realDt);
  Time::deltaTime = float(realDt * scale);
  Time::time = float(scaledClock_);
  Time::unscaledTime = Time::realtimeSinceStartup = float(realClock_);
  routines_.frame = frame_;
  routines_.scaledClock = scaledClock_;
  routines_.realClock = realClock_;

  phases_.BeginFrame();
  phases_.Run(Phase::Input);
  phases_.Run(Phase::Start, [this] { RunStarts(); });
  phases_.Run(Phase::Physics);
  phases_.Run(Phase::Contacts);
  phases_.Run(Phase::Update, [this] { RunUpdates(updates_, &Behaviour::Update, "Update"); });
  phases_.Run(Phase::Routines, [this] { routines_.ResumeFrameWaits(); });
  phases_.Run(Phase::Animate);
  phases_.Run(Phase::LateUpdate,
              [this] { RunUpdates(lateUpdates_, &Behaviour::LateUpdate, "LateUpdate"); });
  phases_.Run(Phase::Effects);
  phases_.Run(Phase::PreDraw);
  phases_.Run(Phase::Draw);
  phases_.Run(Phase::EndOfFrame, [this] { routines_.ResumeEndOfFrameWaits(); });
  phases_.Run(Phase::Destroys, [this] {
    RunDestroys();
    CompactBehaviours();
  });
  phases_.Run(Phase::SceneLoad, [this] {
    if (pendingScene_ < 0) return;
    const int index = std::exchange(pendingScene_, -1);
    LoadSceneNow(index);
  });
}

void World::SetApplicationPaused(bool paused) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->isActiveAndEnabled())
      Call(*b, &Behaviour::OnApplicationPause, "OnApplicationPause", paused);
  }
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return World::Current().Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  return World::Current().Instantiate(original, position, rotation, parent);
}
void Destroy(Object* object, float delay) {
  World::Current().Destroy(object, delay);
}

}  // namespace fl

#include "engine/content/ContentBuild.h"

#include <algorithm>

#include "engine/core/Json.h"

namespace fl {

void ContentLoader::Build::Keys(const Json& j, std::initializer_list<const char*> allowed) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed)
      ok = ok || it.key() == a;
    if (!ok) {
      LoadContext::Scope s(*this, it.key());
      std::string list;
      for (const char* a : allowed)
        list += (list.empty() ? "" : ", ") + std::string(a);
      Fail("one of the keys " + list);
    }
  }
}

void ContentLoader::Build::Fields(fl::Object& target, const TypeInfo& type, const Json& j,
                                  const char* skip) {
  if (!j.is_object()) Fail("an object of " + type.name + " fields");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (skip && it.key() == skip) continue;
    LoadContext::Scope s(*this, it.key());
    const FieldInfo* f = type.FindField(it.key());
    if (!f) Fail("a field of " + type.name);
    LoadField(target, *f, it.value());
  }
}

void ContentLoader::Build::LoadField(fl::Object& target, const FieldInfo& field,
                                     const Json& value) {
  const FieldKey key = Key(target.id(), field);
  if (auto it = deferredByField_.find(key); it != deferredByField_.end()) {
    deferred_[it->second].value = nullptr;
    deferredByField_.erase(it);
  }
  Loading loading;
  struct Restore {
    Loading*& slot;
    Loading* outer;
    ~Restore() { slot = outer; }
  } restore{loading_, std::exchange(loading_, &loading)};
  field.load(target, value, *this);
  if (loading.deferred) {
    deferredByField_[key] = deferred_.size();
    deferred_.push_back(
        {target.id(), &field, &value, scope_->root,
         std::make_shared<const NotePlace>(NotePlace{scope_->file, scope_->isScene, cursor_})});
  }
}

void ContentLoader::Build::Name(const Json& j, std::string& name) {
  if (!j.contains("name")) return;
  LoadContext::Scope s(*this, "name");
  if (!j["name"].is_string()) Fail("a string");
  name = j["name"].get<std::string>();
}

void ContentLoader::Build::Layer(const Json& j, int& layer) {
  if (!j.contains("layer")) return;
  LoadContext::Scope s(*this, "layer");
  const Json& l = j["layer"];
  // Checked before narrowing: 4294967301 must not pass as layer 5.
  const bool valid = l.is_number_unsigned()  ? l.get<uint64_t>() <= 31
                     : l.is_number_integer() ? l.get<int64_t>() >= 0 && l.get<int64_t>() <= 31
                                             : false;
  if (!valid) Fail("a layer from 0 to 31");
  layer = int(l.get<int64_t>());
}

void ContentLoader::Build::Active(GameObject& go, const Json& j) {
  if (!j.contains("active")) return;
  LoadContext::Scope s(*this, "active");
  if (!j["active"].is_boolean()) Fail("true or false");
  go.SetActive(j["active"].get<bool>());
}

GameObject* ContentLoader::Build::Create(const std::string& name, Transform* parent) {
  World& world = loader_.world_;
  GameObject* go = asAsset_ ? world.CreateAsset(name, parent) : world.CreateObject(name, parent);
  if (prototype_ && !parent) world.HideAsset(*go);
  return go;
}

template <class Each>
void ContentLoader::Build::ForEachIn(const Json& j, const char* key, const char* expected,
                                     Each&& each) {
  const auto list = j.find(key);
  if (list == j.end()) return;
  LoadContext::Scope s(*this, key);
  if (!list->is_array()) Fail(expected);
  for (size_t i = 0; i < list->size(); ++i) {
    LoadContext::Scope si(*this, i);
    each((*list)[i]);
  }
}

GameObject* ContentLoader::Build::Object(const Json& j, Transform* parent, FileScope& scope,
                                         int depth) {
  if (!j.is_object()) Fail("an object");
  deepest_ = std::max(deepest_, depth);
  if (depth > kMaxObjectDepth)
    Fail("objects nested at most " + std::to_string(kMaxObjectDepth) + " levels deep");
  if (j.contains("instance")) return Instance(j, parent, scope, depth);
  Keys(j, {"name", "layer", "active", "transform", "components", "children"});
  std::string name = "GameObject";
  Name(j, name);
  GameObject* go = Create(name, parent);
  if (!scope.root) scope.root = go->id();
  Layer(j, go->layer);
  if (j.contains("transform")) {
    LoadContext::Scope s(*this, "transform");
    Fields(go->transform(), Transform::StaticType(), j["transform"], nullptr);
  }
  ForEachIn(j, "components", "an array of components", [&](const Json& c) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      Fail("a component: {\"type\": name, fields...}");
    const TypeInfo* type = TypeInfo::Find(c["type"].get<std::string>());
    if (!type || !type->create || type == &Transform::StaticType()) {
      LoadContext::Scope st(*this, "type");
      Fail("a known component type");
    }
    fl::Component* comp = go->AddComponent(*type);
    Fields(*comp, *type, c, "type");
  });
  ForEachIn(j, "children", "an array of objects",
            [&](const Json& child) { Object(child, &go->transform(), scope, depth + 1); });
  Active(*go, j);
  return go;
}

std::string ContentLoader::Build::TemplatePath(const Json& path, const char* notAString) {
  if (!path.is_string()) Fail(notAString);
  const std::string p = path.get<std::string>();
  switch (loader_.Look(p + ".json")) {
    case FileLookup::kOutsideRoot:
      Fail(kInsideRoot);
    case FileLookup::kMissing:
      Fail("a template file under content/ (" + p + ".json)");
    case FileLookup::kFound:
      break;
  }
  return p;
}

void ContentLoader::Build::EnterTemplate(const std::string& path) {
  std::vector<std::string>& chain = loader_.building_;
  reached_.insert(path);
  chainPeak_ = std::max(chainPeak_, int(chain.size() - chainBase_));
  if (std::find(chain.begin(), chain.end(), path) != chain.end())
    Fail("a template that does not contain itself (" + loader_.Chain(path) + ")");
  if (chain.size() >= size_t(kMaxTemplateDepth))
    Fail("templates nested at most " + std::to_string(kMaxTemplateDepth) + " deep (" +
         loader_.Chain(path) + ")");
  chain.push_back(path);
}

GameObject* ContentLoader::Build::Instance(const Json& j, Transform* parent, FileScope& scope,
                                           int depth) {
  std::string path;
  {
    LoadContext::Scope s(*this, "instance");
    path = TemplatePath(j["instance"], "a template path such as \"templates/unit\"");
    EnterTemplate(path);
  }
  GameObject* go;
  {
    // The template is on the chain while its own objects are built; the overrides that follow
    // belong to the file that places it.
    TemplateGuard guard{loader_.building_};
    const std::string file = path + ".json";
    const Prototype& prototype = PrototypeOf(file, depth);
    go = CanCopy(prototype, depth) ? Copy(prototype, parent, depth)
                                   : TemplateObjects(file, parent, depth);
  }
  // A file whose root is an instance has that instance as its root.
  if (!scope.root) scope.root = go->id();
  Overrides(*go, j, true, depth);
  return go;
}

GameObject* ContentLoader::Build::TemplateObjects(const std::string& file, Transform* parent,
                                                  int depth) {
  const Json& templ = loader_.File(file);
  // Inside the template, errors and relative references belong to the template's file.
  struct Restore {
    Build& b;
    FileScope* scope;
    JsonCursor cursor;
    ~Restore() {
      b.scope_ = scope;
      b.cursor_ = std::move(cursor);
    }
  } restore{*this, scope_, std::exchange(cursor_, {})};
  FileScope inner{file, {}, false};
  scope_ = &inner;
  return Object(templ, parent, inner, depth);
}

const ContentLoader::Prototype& ContentLoader::Build::PrototypeOf(const std::string& file,
                                                                  int depth) {
  auto& prototypes = loader_.prototypes_;
  if (auto it = prototypes.find(file); it != prototypes.end()) return *it->second;
  // Built just as this placement would build it, so whatever fails here fails the same way.
  Build build(loader_, true, true);
  GameObject* root = build.TemplateObjects(file, nullptr, depth);
  return *prototypes.emplace(file, build.TakePrototype({root}, depth)).first->second;
}

std::unique_ptr<ContentLoader::Prototype> ContentLoader::Build::TakePrototype(
    std::vector<Ref<GameObject>> roots, int depth) {
  auto prototype = std::make_unique<Prototype>();
  prototype->roots = std::move(roots);
  size_t kept = 0;
  for (const Deferred& d : deferred_)
    kept += d.value ? 1 : 0;
  // Reserved whole, so the notes' pointers into it hold.
  prototype->values.reserve(kept);
  for (Deferred& d : deferred_) {
    if (!d.value) continue;
    prototype->values.push_back(*d.value);
    d.value = &prototype->values.back();
    prototype->notes.push_back(std::move(d));
  }
  deferred_.clear();
  deferredByField_.clear();
  prototype->height = deepest_ - depth + 1;
  prototype->chainPeak = chainPeak_;
  prototype->reached = std::move(reached_);
  return prototype;
}

bool ContentLoader::Build::CanCopy(const Prototype& prototype, int depth) const {
  if (!prototype.roots.front()) return false;
  if (depth - 1 + prototype.height > kMaxObjectDepth) return false;
  const std::vector<std::string>& chain = loader_.building_;  // this template's path is last
  if (prototype.chainPeak >= 0 && chain.size() + size_t(prototype.chainPeak) >= kMaxTemplateDepth)
    return false;
  for (const std::string& path : chain)
    if (prototype.reached.contains(path)) return false;
  return true;
}

GameObject* ContentLoader::Build::Copy(const Prototype& prototype, Transform* parent, int depth) {
  World& world = loader_.world_;
  RemapTable map;
  GameObject* go = world.CopyHierarchy(*prototype.roots.front(), parent, asAsset_, map);
  if (prototype_ && !parent) world.HideAsset(*go);
  TakeNotes(prototype, map, true);
  deepest_ = std::max(deepest_, depth - 1 + prototype.height);
  if (prototype.chainPeak >= 0)
    chainPeak_ =
        std::max(chainPeak_, int(loader_.building_.size() - chainBase_) + prototype.chainPeak);
  reached_.insert(prototype.reached.begin(), prototype.reached.end());
  return go;
}

void ContentLoader::Build::TakeNotes(const Prototype& prototype, const RemapTable& map,
                                     bool overridable) {
  // The notes move over to the copy, to be resolved with this file's own, in the same order.
  for (const Deferred& d : prototype.notes) {
    Deferred note = d;
    note.owner = map.at(d.owner);
    note.root = map.at(d.root);
    if (overridable) deferredByField_[Key(note.owner, *note.field)] = deferred_.size();
    deferred_.push_back(std::move(note));
  }
}

void ContentLoader::Build::SceneObjects(const Json& j, FileScope& scope,
                                        std::vector<Ref<GameObject>>* roots) {
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    Fail("a scene: {\"objects\": [...]}");
  LoadContext::Scope s(*this, "objects");
  for (size_t i = 0; i < j["objects"].size(); ++i) {
    LoadContext::Scope si(*this, i);
    GameObject* root = Object(j["objects"][i], nullptr, scope, 1);
    if (roots) roots->push_back(root);
  }
}

void ContentLoader::Build::CopyScene(const Prototype& prototype) {
  World& world = loader_.world_;
  RemapTable map;
  for (const Ref<GameObject>& root : prototype.roots)
    if (root) world.CopyHierarchy(*root, nullptr, false, map);
  // A scene is copied whole, with nothing of its own to override it.
  TakeNotes(prototype, map, false);
}

void ContentLoader::Build::Overrides(GameObject& go, const Json& j, bool instanceRoot, int depth) {
  if (!j.is_object()) Fail("an object of overrides");
  if (instanceRoot)
    Keys(j, {"instance", "name", "layer", "active", "transform", "components", "children", "add"});
  else
    Keys(j, {"name", "layer", "active", "transform", "components", "children", "add"});
  Name(j, go.name);
  Layer(j, go.layer);
  if (j.contains("transform")) {
    LoadContext::Scope s(*this, "transform");
    Fields(go.transform(), Transform::StaticType(), j["transform"], nullptr);
  }
  if (j.contains("components")) {
    LoadContext::Scope s(*this, "components");
    if (!j["components"].is_object()) Fail("an object: {type: {field: value}}");
    for (auto it = j["components"].begin(); it != j["components"].end(); ++it) {
      LoadContext::Scope st(*this, it.key());
      const TypeInfo* type = TypeInfo::Find(it.key());
      fl::Component* c = type ? go.GetComponent(*type) : nullptr;
      if (!c) Fail("the type of a component the template has");
      Fields(*c, *type, it.value(), nullptr);
    }
  }
  if (j.contains("children")) {
    LoadContext::Scope s(*this, "children");
    if (!j["children"].is_object()) Fail("an object: {childName: overrides}");
    for (auto it = j["children"].begin(); it != j["children"].end(); ++it) {
      LoadContext::Scope sc(*this, it.key());
      Transform* child = go.transform().Find(it.key());
      if (!child) Fail("the name of a child the template has");
      Overrides(child->gameObject(), it.value(), false, depth + 1);
    }
  }
  ForEachIn(j, "add", "an array of objects",
            [&](const Json& added) { Object(added, &go.transform(), *scope_, depth + 1); });
  Active(go, j);
}

fl::Object* ContentLoader::Build::Component(GameObject& go, const Json& reference) {
  // Looked up once and read in place: a scene load resolves every reference of the scene again.
  const auto name = reference.find("component");
  if (name == reference.end()) return &go;
  LoadContext::Scope s(*this, "component");
  const TypeInfo* type =
      name->is_string() ? TypeInfo::Find(name->get_ref<const std::string&>()) : nullptr;
  if (!type) Fail("a known component type");
  if (type == &GameObject::StaticType()) return &go;
  fl::Component* c = go.GetComponent(*type);
  if (!c) Fail("an object that has a " + type->name + " (\"" + go.name + "\" has none)");
  return c;
}

void ContentLoader::Build::Resolve(const Json& reference, std::function<bool(fl::Object*)> assign,
                                   std::string expected) {
  if (!reference.is_object()) Fail(expected + ": {\"ref\": path} or {\"asset\": path}");
  fl::Object* target = nullptr;
  if (reference.contains("asset")) {
    LoadContext::Scope s(*this, "asset");
    const std::string path = TemplatePath(reference["asset"], "a template path");
    const auto& chain = loader_.building_;
    reached_.insert(path);
    if (std::find(chain.begin(), chain.end(), path) != chain.end())
      Fail("a template that does not contain itself (" + loader_.Chain(path) + ")");
    target = Component(loader_.Asset(path), reference);
  } else if (reference.contains("material")) {
    LoadContext::Scope s(*this, "material");
    if (!reference["material"].is_string()) Fail("a material name");
    target = loader_.MaterialNamed(reference["material"].get<std::string>());
    if (!target) Fail("a material of materials.json");
  } else if (const auto ref = reference.find("ref"); ref != reference.end()) {
    if (!ref->is_string()) {
      LoadContext::Scope s(*this, "ref");
      Fail("an object path");
    }
    if (!resolving_) {
      // Not every object of the file exists yet: the field is loaded again in Finish.
      if (!loading_) Fail("an asset or a material: objects cannot be referred to here");
      loading_->deferred = true;
      return;
    }
    GameObject* go = Find(*scope_, ref->get_ref<const std::string&>());
    if (!go) {
      LoadContext::Scope s(*this, "ref");
      Fail(scope_->isScene ? "the path of an object in the scene"
                           : "the path of an object inside the template");
    }
    target = Component(*go, reference);
  } else {
    Fail(expected + ": {\"ref\": path}, {\"asset\": path} or {\"material\": name}");
  }
  if (!assign(target)) Fail(expected);
}

std::function<fl::Object*()> ContentLoader::Build::ResolveLater(const Json& reference,
                                                                std::string expected) {
  if (!reference.is_object() || !reference.contains("asset") || reference.size() != 1)
    Fail(expected + ": {\"asset\": path}");
  LoadContext::Scope s(*this, "asset");
  const std::string path = TemplatePath(reference["asset"], "a template path");
  std::weak_ptr<ContentLoader*> loader = loader_.self_;
  return [loader, path]() -> fl::Object* {
    const auto alive = loader.lock();
    return alive ? (*alive)->BuildLater(path) : nullptr;
  };
}

GameObject* ContentLoader::Build::Find(const FileScope& scope, const std::string& path) {
  const bool absolute = !path.empty() && path[0] == '/';
  if (scope.isScene || absolute) {
    if (!scope.isScene) return nullptr;  // templates cannot point into a scene
    std::string_view rest = absolute ? std::string_view(path).substr(1) : std::string_view(path);
    const size_t slash = rest.find('/');
    const std::string_view rootName = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    World& world = loader_.world_;
    if (!asAsset_ && !sceneRoots_) sceneRoots_ = world.Roots();
    // Resolving may build a template asset, so the asset roots are listed every time.
    for (GameObject* root : asAsset_ ? world.AssetRoots() : *sceneRoots_)
      if (root->name == rootName)
        if (Transform* t = root->transform().Find(rest)) return &t->gameObject();
    return nullptr;
  }
  auto* root = static_cast<GameObject*>(fl::Object::Resolve(scope.root));
  if (!root) return nullptr;
  Transform* t = root->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

void ContentLoader::Build::Finish() {
  resolving_ = true;
  // One scope for every note, its file name and pointer assigned over the last note's: notes come
  // in runs of one file, and an assignment of the same length needs no memory of its own.
  FileScope scope;
  FileScope* const outer = scope_;
  for (Deferred& d : deferred_) {
    fl::Object* owner = d.value ? fl::Object::Resolve(d.owner) : nullptr;
    if (!owner) continue;
    if (scope.file != d.place->file) scope.file = d.place->file;
    scope.root = d.root;
    scope.isScene = d.place->isScene;
    scope_ = &scope;
    cursor_ = d.place->cursor;
    d.field->load(*owner, *d.value, *this);
  }
  scope_ = outer;
  resolving_ = false;
  sceneRoots_.reset();
  deferred_.clear();
  deferredByField_.clear();
}

}  // namespace fl

#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace fl {

namespace {

std::string EscapePointerToken(std::string_view token) {
  std::string out;
  for (char c : token) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Finds where a syntax error sits: the JSON pointer of the value being read when it failed.
class PointerTracker : public nlohmann::json_sax<Json> {
 public:
  std::string pointer;
  std::string message;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override {
    frames_.push_back({false, 0, {}, false});
    return true;
  }
  bool key(string_t& k) override {
    frames_.back().key = k;
    frames_.back().hasKey = true;
    return true;
  }
  bool end_object() override { return End(); }
  bool start_array(std::size_t) override {
    frames_.push_back({true, 0, {}, false});
    return true;
  }
  bool end_array() override { return End(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    for (const Frame& f : frames_) {
      if (f.isArray)
        pointer += "/" + std::to_string(f.index);
      else if (f.hasKey)
        pointer += "/" + EscapePointerToken(f.key);
    }
    message = e.what();
    return false;
  }

 private:
  struct Frame {
    bool isArray;
    size_t index;
    std::string key;
    bool hasKey;
  };
  bool Value() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
    return true;
  }
  bool End() {
    frames_.pop_back();
    return Value();
  }
  std::vector<Frame> frames_;
};

}  // namespace

// One build of a scene or a template: tracks where it is for errors and collects the
// references to resolve once every object of the file exists.
class ContentLoader::Build final : public LoadContext {
 public:
  Build(ContentLoader& loader, bool asAsset) : loader_(loader), asAsset_(asAsset) {}

  struct FileScope {
    std::string file;
    ObjectId root;
    bool isScene = false;
  };

  GameObject* Object(const Json& j, Transform* parent, FileScope& scope);
  void Finish();
  FileScope& scope() { return *scope_; }
  void Enter(FileScope& s) { scope_ = &s; }

  [[noreturn]] void Fail(const std::string& expected) override {
    throw ContentError(scope_->file, Pointer(), expected);
  }
  void Push(std::string_view key) override { tokens_.push_back(EscapePointerToken(key)); }
  void Push(size_t index) override { tokens_.push_back(std::to_string(index)); }
  void Pop() override { tokens_.pop_back(); }
  void Resolve(const Json& reference, std::function<bool(fl::Object*)> assign,
               std::string expected) override;
  const Json* ContentFile(const std::string& file) override {
    if (!std::filesystem::is_regular_file(loader_.root_ / file)) return nullptr;
    return &loader_.File(file);
  }
  World* world() override { return &loader_.world_; }

 private:
  struct Fixup {
    FileScope scope;
    std::string pointer;
    Json reference;
    std::function<bool(fl::Object*)> assign;
    std::string expected;
  };

  std::string Pointer() const {
    std::string p;
    for (const std::string& t : tokens_)
      p += "/" + t;
    return p;
  }
  GameObject* Instance(const Json& j, Transform* parent);
  void Overrides(GameObject& go, const Json& j, bool instanceRoot);
  void Fields(fl::Object& target, const TypeInfo& type, const Json& j, const char* skip);
  void Keys(const Json& j, std::initializer_list<const char*> allowed);
  fl::Object* Component(GameObject& go, const Json& reference);
  GameObject* Find(const FileScope& scope, const std::string& path);

  ContentLoader& loader_;
  bool asAsset_;
  FileScope* scope_ = nullptr;
  std::vector<std::string> tokens_;
  std::vector<Fixup> fixups_;
};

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
    f->load(target, it.value(), *this);
  }
}

GameObject* ContentLoader::Build::Object(const Json& j, Transform* parent, FileScope& scope) {
  if (!j.is_object()) Fail("an object");
  if (j.contains("instance")) return Instance(j, parent);
  Keys(j, {"name", "layer", "active", "transform", "components", "children"});
  std::string name = "GameObject";
  if (j.contains("name")) {
    LoadContext::Scope s(*this, "name");
    if (!j["name"].is_string()) Fail("a string");
    name = j["name"].get<std::string>();
  }
  World& world = loader_.world_;
  GameObject* go = asAsset_ ? world.CreateAsset(name, parent) : world.CreateObject(name, parent);
  if (!scope.root) scope.root = go->id();
  if (j.contains("layer")) {
    LoadContext::Scope s(*this, "layer");
    const Json& l = j["layer"];
    if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31)
      Fail("a layer from 0 to 31");
    go->layer = l.get<int>();
  }
  if (j.contains("transform")) {
    LoadContext::Scope s(*this, "transform");
    Fields(go->transform(), Transform::StaticType(), j["transform"], nullptr);
  }
  if (j.contains("components")) {
    LoadContext::Scope s(*this, "components");
    const Json& list = j["components"];
    if (!list.is_array()) Fail("an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
      LoadContext::Scope si(*this, i);
      const Json& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        Fail("a component: {\"type\": name, fields...}");
      const TypeInfo* type = TypeInfo::Find(c["type"].get<std::string>());
      if (!type || !type->create || type == &Transform::StaticType()) {
        LoadContext::Scope st(*this, "type");
        Fail("a known component type");
      }
      fl::Component* comp = go->AddComponent(*type);
      Fields(*comp, *type, c, "type");
    }
  }
  if (j.contains("children")) {
    LoadContext::Scope s(*this, "children");
    const Json& list = j["children"];
    if (!list.is_array()) Fail("an array of objects");
    for (size_t i = 0; i < list.size(); ++i) {
      LoadContext::Scope si(*this, i);
      Object(list[i], &go->transform(), scope);
    }
  }
  if (j.contains("active")) {
    LoadContext::Scope s(*this, "active");
    if (!j["active"].is_boolean()) Fail("true or false");
    go->SetActive(j["active"].get<bool>());
  }
  return go;
}

GameObject* ContentLoader::Build::Instance(const Json& j, Transform* parent) {
  const Json& path = j["instance"];
  if (!path.is_string()) {
    LoadContext::Scope s(*this, "instance");
    Fail("a template path such as \"templates/unit\"");
  }
  const std::string file = path.get<std::string>() + ".json";
  const Json* templ;
  {
    LoadContext::Scope s(*this, "instance");
    if (!std::filesystem::is_regular_file(loader_.root_ / file))
      Fail("a template file under content/ (" + file + ")");
    templ = &loader_.File(file);
  }
  FileScope inner{file, {}, false};
  GameObject* go;
  {
    // Inside the template, errors and relative references belong to the template's file.
    struct Restore {
      Build& b;
      FileScope* scope;
      std::vector<std::string> tokens;
      ~Restore() {
        b.scope_ = scope;
        b.tokens_ = std::move(tokens);
      }
    } restore{*this, scope_, std::move(tokens_)};
    tokens_.clear();
    scope_ = &inner;
    go = Object(*templ, parent, inner);
  }
  Overrides(*go, j, true);
  return go;
}

void ContentLoader::Build::Overrides(GameObject& go, const Json& j, bool instanceRoot) {
  if (!j.is_object()) Fail("an object of overrides");
  if (instanceRoot)
    Keys(j, {"instance", "name", "layer", "active", "transform", "components", "children", "add"});
  else
    Keys(j, {"name", "layer", "active", "transform", "components", "children", "add"});
  if (j.contains("name")) {
    LoadContext::Scope s(*this, "name");
    if (!j["name"].is_string()) Fail("a string");
    go.name = j["name"].get<std::string>();
  }
  if (j.contains("layer")) {
    LoadContext::Scope s(*this, "layer");
    const Json& l = j["layer"];
    if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31)
      Fail("a layer from 0 to 31");
    go.layer = l.get<int>();
  }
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
      Overrides(child->gameObject(), it.value(), false);
    }
  }
  if (j.contains("add")) {
    LoadContext::Scope s(*this, "add");
    if (!j["add"].is_array()) Fail("an array of objects");
    for (size_t i = 0; i < j["add"].size(); ++i) {
      LoadContext::Scope si(*this, i);
      Object(j["add"][i], &go.transform(), *scope_);
    }
  }
  if (j.contains("active")) {
    LoadContext::Scope s(*this, "active");
    if (!j["active"].is_boolean()) Fail("true or false");
    go.SetActive(j["active"].get<bool>());
  }
}

fl::Object* ContentLoader::Build::Component(GameObject& go, const Json& reference) {
  if (!reference.contains("component")) return &go;
  LoadContext::Scope s(*this, "component");
  const Json& name = reference["component"];
  const TypeInfo* type = name.is_string() ? TypeInfo::Find(name.get<std::string>()) : nullptr;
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
    if (!reference["asset"].is_string()) Fail("a template path");
    const std::string path = reference["asset"].get<std::string>();
    if (!std::filesystem::is_regular_file(loader_.root_ / (path + ".json")))
      Fail("a template file under content/ (" + path + ".json)");
    target = Component(loader_.Asset(path), reference);
  } else if (reference.contains("material")) {
    LoadContext::Scope s(*this, "material");
    if (!reference["material"].is_string()) Fail("a material name");
    target = loader_.MaterialNamed(reference["material"].get<std::string>());
    if (!target) Fail("a material of materials.json");
  } else if (reference.contains("ref")) {
    if (!reference["ref"].is_string()) {
      LoadContext::Scope s(*this, "ref");
      Fail("an object path");
    }
    fixups_.push_back({*scope_, Pointer(), reference, std::move(assign), std::move(expected)});
    return;
  } else {
    Fail(expected + ": {\"ref\": path}, {\"asset\": path} or {\"material\": name}");
  }
  if (!assign(target)) Fail(expected);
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
    for (GameObject* root : asAsset_ ? world.AssetRoots() : world.Roots())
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
  for (Fixup& f : fixups_) {
    scope_ = &f.scope;
    tokens_.clear();
    std::stringstream ss(f.pointer);
    for (std::string token; std::getline(ss, token, '/');)
      if (!token.empty()) tokens_.push_back(token);
    const std::string path = f.reference["ref"].get<std::string>();
    GameObject* go = Find(f.scope, path);
    if (!go) {
      Push("ref");
      Fail(f.scope.isScene ? "the path of an object in the scene"
                           : "the path of an object inside the template");
    }
    fl::Object* target = Component(*go, f.reference);
    if (!f.assign(target)) Fail(f.expected);
  }
  fixups_.clear();
}

// --- the loader ----------------------------------------------------------------------------

ContentLoader::ContentLoader(World& world, std::filesystem::path root)
    : world_(world), root_(std::move(root)) {}

ContentLoader::~ContentLoader() = default;

const Json& ContentLoader::File(const std::string& file) {
  auto it = files_.find(file);
  if (it != files_.end()) return it->second;
  std::ifstream in(root_ / file, std::ios::binary);
  if (!in) throw ContentError(file, "", "a readable file under " + root_.string());
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    PointerTracker tracker;
    Json::sax_parse(text, &tracker);
    throw ContentError(file, tracker.pointer, "well-formed JSON (" + tracker.message + ")");
  }
  return files_.emplace(file, std::move(parsed)).first->second;
}

void ContentLoader::BuildScene(const std::string& file, bool asAssets) {
  const Json& j = File(file);
  Build build(*this, asAssets);
  Build::FileScope scope{file, {}, true};
  build.Enter(scope);
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    build.Fail("a scene: {\"objects\": [...]}");
  LoadContext::Scope s(build, "objects");
  for (size_t i = 0; i < j["objects"].size(); ++i) {
    LoadContext::Scope si(build, i);
    build.Object(j["objects"][i], nullptr, scope);
  }
  build.Finish();
}

GameObject& ContentLoader::Asset(const std::string& path) {
  if (auto it = assets_.find(path); it != assets_.end() && it->second) return *it->second;
  const std::string file = path + ".json";
  for (const std::string& p : assetsInProgress_)
    if (p == path) throw ContentError(file, "", "a template that does not contain itself");
  const Json& j = File(file);
  assetsInProgress_.push_back(path);
  Build build(*this, true);
  Build::FileScope scope{file, {}, false};
  build.Enter(scope);
  GameObject* root = nullptr;
  try {
    root = build.Object(j, nullptr, scope);
    build.Finish();
  } catch (...) {
    assetsInProgress_.pop_back();
    throw;
  }
  assetsInProgress_.pop_back();
  assets_[path] = root;
  return *root;
}

Material* ContentLoader::MaterialNamed(const std::string& name) {
  if (materials_.empty()) {
    const std::string file = "materials.json";
    const Json& j = File(file);
    Build build(*this, true);
    Build::FileScope scope{file, {}, false};
    build.Enter(scope);
    if (!j.is_object()) build.Fail("an object of materials by name");
    for (auto it = j.begin(); it != j.end(); ++it) {
      auto m = std::make_unique<Material>();
      m->name = it.key();
      LoadContext::Scope s(build, it.key());
      if (!it.value().is_object()) build.Fail("an object of Material fields");
      for (auto f = it.value().begin(); f != it.value().end(); ++f) {
        LoadContext::Scope sf(build, f.key());
        const FieldInfo* field = Material::StaticType().FindField(f.key());
        if (!field) build.Fail("a field of Material");
        field->load(*m, f.value(), build);
      }
      materials_[it.key()] = world_.AdoptAsset(std::move(m));
    }
  }
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second.get();
}

void ContentLoader::CheckAll(const std::string& sceneFile) {
  BuildScene(sceneFile, true);
  MaterialNamed("");
  for (const char* folder : {"templates", "levels"}) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
      Asset(std::string(folder) + "/" + f.stem().string());
  }
}

void ContentLoader::InstallSceneBuilder(const std::string& file) {
  world_.sceneBuilder = [this, file](World&, int) { BuildScene(file); };
}

}  // namespace fl

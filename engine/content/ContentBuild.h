#pragma once
// The content loader's own part: one build of a file into the world, and the prototype a first
// build leaves to be copied. Only the loader's sources include this.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonCursor.h"
#include "engine/core/LoadContext.h"

namespace fl {

// One build of a scene or a template: tracks where it is for errors, and the fields that hold
// references to objects of the file, to load them again once every object exists.
class ContentLoader::Build final : public LoadContext {
 public:
  static constexpr const char* kInsideRoot =
      "a template path inside the content folder, such as \"templates/unit\"";

  // A prototype's build makes assets and hides its roots.
  Build(ContentLoader& loader, bool asAsset, bool prototype = false)
      : loader_(loader),
        asAsset_(asAsset || prototype),
        prototype_(prototype),
        chainBase_(loader.building_.size()) {}

  struct FileScope {
    std::string file;
    ObjectId root;
    bool isScene = false;
  };
  // Where a field that refers to objects of its file was loaded: the file, whether it is a
  // scene, and the field's JSON pointer. Every copy of a template or scene shares its notes'
  // places rather than copying a file name and a pointer for every note of every copy.
  struct NotePlace {
    std::string file;
    bool isScene = false;
    JsonCursor cursor;
  };
  // A field that refers to objects of its file. It is identified by its owner and the field, so
  // an override of the field drops it; its value points into the loader's parsed files, or into
  // the prototype's own copy of it for the notes a prototype keeps.
  struct Deferred {
    ObjectId owner;
    const FieldInfo* field;
    const Json* value;  // null once an override replaced the field
    ObjectId root;      // the root of the objects of the file its paths start from
    std::shared_ptr<const NotePlace> place;
  };

  // `depth` counts objects from the file's root (1) down to this one.
  GameObject* Object(const Json& j, Transform* parent, FileScope& scope, int depth);
  void Fields(fl::Object& target, const TypeInfo& type, const Json& j, const char* skip);
  void Finish();
  void Enter(FileScope& s) { scope_ = &s; }
  // The objects of a scene file, built from its JSON; `roots` gets each root.
  void SceneObjects(const Json& j, FileScope& scope, std::vector<Ref<GameObject>>* roots);
  // A copy of every root of a scene's prototype, with its notes.
  void CopyScene(const Prototype& prototype);
  // What this build made of `roots` at `depth`, to be copied: its notes and what it checked.
  std::unique_ptr<Prototype> TakePrototype(std::vector<Ref<GameObject>> roots, int depth);

  [[noreturn]] void Fail(const std::string& expected) override {
    cursor_.Fail(scope_->file, expected);
  }
  void Push(std::string_view key) override { cursor_.Push(key); }
  void Push(size_t index) override { cursor_.Push(index); }
  void Pop() override { cursor_.Pop(); }
  void Resolve(const Json& reference, std::function<bool(fl::Object*)> assign,
               std::string expected) override;
  std::function<fl::Object*()> ResolveLater(const Json& reference, std::string expected) override;
  const Json* ContentFile(const std::string& file) override {
    if (loader_.Look(file) != FileLookup::kFound) return nullptr;
    return &loader_.File(file);
  }
  World* world() override { return &loader_.world_; }
  void Picture(const std::string& file) override {
    if (const auto& problem = loader_.PictureProblem(file)) Fail(*problem);
  }

 private:
  using FieldKey = std::pair<uint64_t, const FieldInfo*>;
  static FieldKey Key(ObjectId owner, const FieldInfo& field) {
    return {(uint64_t(owner.index) << 32) | owner.generation, &field};
  }
  // The field being loaded, when a reference inside it has to wait for the whole file.
  struct Loading {
    bool deferred = false;
  };
  // Pops the template that Enter... pushed onto the loader's chain.
  struct TemplateGuard {
    std::vector<std::string>& chain;
    ~TemplateGuard() { chain.pop_back(); }
  };

  GameObject* Instance(const Json& j, Transform* parent, FileScope& scope, int depth);
  // The template's objects built from its JSON, as they are before its references resolve.
  GameObject* TemplateObjects(const std::string& file, Transform* parent, int depth);
  // The template's prototype, built from its JSON on its first placement (at `depth`).
  const Prototype& PrototypeOf(const std::string& file, int depth);
  // Whether copying the prototype here leaves out no error its JSON would raise here.
  bool CanCopy(const Prototype& prototype, int depth) const;
  GameObject* Copy(const Prototype& prototype, Transform* parent, int depth);
  // The prototype's notes for the copy `map` made; `overridable` when overrides of the copy's
  // fields may follow (an instance's), which must find the notes they replace.
  void TakeNotes(const Prototype& prototype, const RemapTable& map, bool overridable);
  GameObject* Create(const std::string& name, Transform* parent);
  void Overrides(GameObject& go, const Json& j, bool instanceRoot, int depth);
  void Name(const Json& j, std::string& name);
  void Layer(const Json& j, int& layer);
  void Active(GameObject& go, const Json& j);
  // Each element of the array j[key], inside the key's and its index's scopes; nothing when j has
  // no such key, a failure expecting `expected` when it is not an array.
  template <class Each>
  void ForEachIn(const Json& j, const char* key, const char* expected, Each&& each);
  void LoadField(fl::Object& target, const FieldInfo& field, const Json& value);
  void Keys(const Json& j, std::initializer_list<const char*> allowed);
  std::string TemplatePath(const Json& path, const char* notAString);
  void EnterTemplate(const std::string& path);
  fl::Object* Component(GameObject& go, const Json& reference);
  GameObject* Find(const FileScope& scope, const std::string& path);

  ContentLoader& loader_;
  bool asAsset_;
  bool prototype_;
  // What the limits on nesting checked in this build, for a prototype to tell where its copy
  // would fail them: the deepest object, the longest chain of templates (as the number of them
  // beyond the chain this build began with; -1 for none checked) and the templates that were
  // checked against the chain.
  size_t chainBase_;
  int deepest_ = 0;
  int chainPeak_ = -1;
  std::set<std::string, std::less<>> reached_;
  FileScope* scope_ = nullptr;
  JsonCursor cursor_;
  std::vector<Deferred> deferred_;
  // Every placement of a template adds its notes here, one node each; a build lives only as long
  // as its file takes to build, so the nodes come from memory of its own, given back all at once
  // when it ends, rather than from a heap allocation apiece.
  std::pmr::monotonic_buffer_resource indexMemory_;
  std::pmr::map<FieldKey, size_t> deferredByField_{&indexMemory_};
  Loading* loading_ = nullptr;
  bool resolving_ = false;  // in Finish: references to objects of the file resolve at once
  // The scene's roots while Finish resolves paths in a scene: nothing it does makes or removes a
  // scene object, so they are listed once rather than for every path.
  std::optional<std::vector<GameObject*>> sceneRoots_;
};

// A template's objects as its JSON builds them before the references inside resolve (those
// fields keep their notes), and what its build checked against the nesting limits.
struct ContentLoader::Prototype {
  std::vector<Ref<GameObject>> roots;  // a template's one, or a scene's in order
  std::vector<Build::Deferred> notes;
  std::vector<Json> values;  // what the notes load, copied: the parses they came from go
  int height = 0;            // objects from the root (1) down to the deepest
  int chainPeak = -1;  // templates beyond its own on the chain at its deepest check; -1 for none
  std::set<std::string, std::less<>> reached;  // templates its build checks against the chain
};

}  // namespace fl

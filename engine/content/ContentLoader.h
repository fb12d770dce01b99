#pragma once
// Builds scenes and template assets from the JSON under content/.
//
// An object is {"name", "layer", "active", "transform": {"position", "rotation", "scale"},
// "components": [{"type": T, field: value...}], "children": [objects]}.
// A template instance is {"instance": "templates/unit", ...overrides}, where the overrides are
// "name", "layer", "active", "transform", "components": {T: {field: value}} (fields of the
// first component of type T), "children": {childName: {overrides}} and "add": [objects].
// References: {"ref": "Path/To/Object"} relative to the root of the file they are written in
// (absolute from the scene's roots with a leading "/"), with an optional "component": T;
// {"asset": "templates/x"} for a template; {"material": "Name"} for a material of
// materials.json. Every error names the file, the JSON pointer and what was expected.
//
// Limits, each reported as a content error rather than a crash:
// - a content file holds at most 16 MiB, and its arrays and objects nest at most 256 levels
//   deep (JsonFile);
// - objects nest at most kMaxObjectDepth (64) levels deep, counting the objects that instanced
//   templates bring in;
// - templates nest at most kMaxTemplateDepth (32) deep, counting instances and template assets
//   alike, and no template may contain itself, directly or through others (the error names the
//   chain);
// - "instance" and "asset" paths stay inside the content folder: no "..", no absolute paths, and
//   nothing that leads outside through a symbolic link (and no other file, an animator say, is
//   read from outside it either: ContentRoot);
// - so do the pictures content names, a material's "texture" and an image's "sprite", and their
//   headers say they are at most ContentRoot::kMaxPictureSide pixels across and down.
//
// References to objects of the file being built ({"ref"}) cannot be resolved before the whole
// file exists. Nothing keeps a pointer into a field until then: the loader notes the field by its
// owner's id and the field, and loads it again from its JSON once the file is built. An override
// of the field (an instance's "components") replaces that note, so a template's list of five
// references overridden by a list of two leaves two, wherever the vector has moved.
//
// A template placed again is copied rather than built from its JSON once more: its first placement
// keeps its objects as the JSON leaves them before references resolve, with the notes of the
// fields to resolve, and every later placement copies those objects and takes the notes over as
// if it had read them itself. Resolving, overrides and errors are therefore the same; a
// placement whose copy would miss an error its JSON would raise (deeper objects, a longer chain
// of templates) is built from the JSON. A scene built again (at every scene load) is copied the
// same way.
//
// A template named by a LazyRef field is built when the game first reads it; an error inside it
// is kept until the program asks (ThrowDeferredError), since the game itself stays silent.
//
// What it keeps: a file's parse only while the build that read it is under way (a prototype
// keeps its own copy of what its notes still need), or for a template until its prototype is
// built (a template built as an asset first is placed from its parse later), the prototypes of
// templates placed before
// and of the scene, every template asset the content names, and of the templates read through
// a LazyRef (a level: hundreds of objects) only the one read last. Every scene load lets the
// others go, so a long run holds one or two levels however many it has played.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Material.h"
#include "engine/core/World.h"

namespace fl {

class ContentLoader {
 public:
  static constexpr int kMaxObjectDepth = 64;
  static constexpr int kMaxTemplateDepth = 32;

  ContentLoader(World& world, std::filesystem::path root);
  ~ContentLoader();

  const std::filesystem::path& root() const { return root_.folder(); }
  // Builds the scene file (e.g. "scene.json") into the world. Throws ContentError. As assets,
  // the scene is built but never runs (the content checker).
  void BuildScene(const std::string& file, bool asAssets = false);
  // Builds the scene, the materials and every template under templates/ and levels/ as
  // assets, so that every error in them is found without running anything.
  void CheckAll(const std::string& sceneFile);
  // A template asset by its path without ".json" ("templates/unit"); built once and kept.
  GameObject& Asset(const std::string& path);
  // A material of materials.json, or null when there is none of that name.
  Material* MaterialNamed(const std::string& name);
  // Parsed JSON of a content file, kept until the next build ends (a template's until its
  // prototype is built). Throws ContentError when unreadable or malformed.
  const Json& File(const std::string& file);

  // Installs this loader as the world's scene builder for scene 0 (`file`).
  void InstallSceneBuilder(const std::string& file);

  // Throws the first error met while building a template on demand, once.
  void ThrowDeferredError();

  // For tests and tools: how many files' parses are held now.
  size_t parsesHeld() const { return files_.size(); }

 private:
  // A template built on demand: errors are kept, not thrown into the game that asked. It stays
  // only while it is the one read last (see LetGoOfUnwanted).
  GameObject* BuildLater(const std::string& path);
  // A template asset, built once; `kept` when something other than a LazyRef wants it, which
  // keeps it for good.
  GameObject& Template(const std::string& path, bool kept);
  // At a scene load: the templates built on demand, but for the one read last, are removed.
  void LetGoOfUnwanted();
  // Counts the loader's entry points under way; the outermost one to end drops the parses.
  struct Entry {
    explicit Entry(ContentLoader& loader);
    ~Entry();
    ContentLoader& loader;
  };
  class Build;
  struct Prototype;
  // The scene's objects as its JSON builds them, built on the first call.
  const Prototype& ScenePrototype(const std::string& file);
  // ContentRoot::Contains, answered at once for a file Look found: a level's template is looked
  // for when the scene names it and read when it is first played, and each check is a path walk.
  bool KnownInside(const std::string& file) const;
  enum class FileLookup { kOutsideRoot, kMissing, kFound };
  // ContentRoot::PictureProblem, once for each picture: many images name the same sprite.
  const std::optional<std::string>& PictureProblem(const std::string& file);
  // Where a content file is: ContentRoot::Contains, then whether it is a regular file. A file found
  // is not looked for again; the content does not change under a running game, and its parse is
  // kept anyway. Templates placed hundreds of times would otherwise cost a path walk each.
  FileLookup Look(const std::string& file);
  // "templates/a -> templates/b -> `last`": the templates being built, outermost first.
  std::string Chain(const std::string& last) const;

  World& world_;
  ContentRoot root_;
  // Parsed files live while a build is under way: it keeps pointers to values inside them.
  std::map<std::string, Json> files_;
  int entries_ = 0;
  std::set<std::string, std::less<>> found_;
  std::map<std::string, std::optional<std::string>, std::less<>> pictures_;
  std::map<std::string, Ref<GameObject>> assets_;
  // The templates built only for LazyRefs, and the one read last.
  std::set<std::string, std::less<>> wantedLater_;
  std::string readLast_;
  std::map<std::string, Ref<Material>> materials_;
  // Templates placed and scenes built before, by file, to be copied where they are placed or
  // built again.
  std::map<std::string, std::unique_ptr<Prototype>, std::less<>> prototypes_;
  // Templates being built right now, as instances or as assets, outermost first.
  std::vector<std::string> building_;
  std::optional<ContentError> deferredError_;
  // Templates not built yet hold this loader only as long as it lives.
  std::shared_ptr<ContentLoader*> self_ = std::make_shared<ContentLoader*>(this);
};

}  // namespace fl

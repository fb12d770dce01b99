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
// A template named by a LazyRef field is built when the game first reads it; an error inside it
// is kept until the program asks (ThrowDeferredError), since the game itself stays silent.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/core/Material.h"
#include "engine/core/World.h"

namespace fl {

class ContentLoader {
 public:
  ContentLoader(World& world, std::filesystem::path root);
  ~ContentLoader();

  const std::filesystem::path& root() const { return root_; }
  // Builds the scene file (e.g. "scene.json") into the world. Throws ContentError. As assets,
  // the scene is built but never runs (the content checker).
  void BuildScene(const std::string& file, bool asAssets = false);
  // Builds the scene, the materials and every template under templates/ and levels/ as
  // assets, so that every error in them is found without running anything.
  void CheckAll(const std::string& sceneFile);
  // A template asset by its path without ".json" ("templates/unit"); built once and cached.
  GameObject& Asset(const std::string& path);
  // A material of materials.json, or null when there is none of that name.
  Material* MaterialNamed(const std::string& name);
  // Parsed JSON of a content file, cached. Throws ContentError when unreadable or malformed.
  const Json& File(const std::string& file);

  // Installs this loader as the world's scene builder for scene 0 (`file`).
  void InstallSceneBuilder(const std::string& file);

  // Throws the first error met while building a template on demand, once.
  void ThrowDeferredError();

 private:
  // A template built on demand: errors are kept, not thrown into the game that asked.
  GameObject* BuildLater(const std::string& path);
  class Build;
  World& world_;
  std::filesystem::path root_;
  std::map<std::string, Json> files_;
  std::map<std::string, Ref<GameObject>> assets_;
  std::map<std::string, Ref<Material>> materials_;
  std::vector<std::string> assetsInProgress_;
  std::optional<ContentError> deferredError_;
  // Templates not built yet hold this loader only as long as it lives.
  std::shared_ptr<ContentLoader*> self_ = std::make_shared<ContentLoader*>(this);
};

}  // namespace fl

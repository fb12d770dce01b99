#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <utility>

#include "engine/content/ContentBuild.h"
#include "engine/content/JsonFile.h"

namespace fl {

ContentLoader::ContentLoader(World& world, std::filesystem::path root)
    : world_(world), root_(std::move(root)) {}

ContentLoader::~ContentLoader() = default;

ContentLoader::Entry::Entry(ContentLoader& loader) : loader(loader) {
  ++loader.entries_;
}

ContentLoader::Entry::~Entry() {
  if (--loader.entries_ > 0) return;
  // Nothing built keeps a pointer into a parse once its build is over. A template's is kept
  // until its prototype is built, the next placement would read it again; a scene's, a level's
  // or an animator's is read once.
  std::erase_if(loader.files_, [this](const auto& file) {
    return !file.first.starts_with("templates/") || loader.prototypes_.contains(file.first);
  });
}

bool ContentLoader::KnownInside(const std::string& file) const {
  return found_.contains(file) || root_.Contains(file);
}

ContentLoader::FileLookup ContentLoader::Look(const std::string& file) {
  if (found_.contains(file)) return FileLookup::kFound;
  if (!root_.Contains(file)) return FileLookup::kOutsideRoot;
  if (std::error_code ec; !std::filesystem::is_regular_file(root_.folder() / file, ec))
    return FileLookup::kMissing;
  found_.insert(file);
  return FileLookup::kFound;
}

const std::optional<std::string>& ContentLoader::PictureProblem(const std::string& file) {
  auto it = pictures_.find(file);
  if (it == pictures_.end()) it = pictures_.emplace(file, root_.PictureProblem(file)).first;
  return it->second;
}

std::string ContentLoader::Chain(const std::string& last) const {
  std::string chain;
  for (const std::string& p : building_)
    chain += p + " -> ";
  return chain + last;
}

const Json& ContentLoader::File(const std::string& file) {
  auto it = files_.find(file);
  if (it != files_.end()) return it->second;
  if (!KnownInside(file)) throw ContentError(file, "", "a file inside " + root_.folder().string());
  Json parsed = JsonFile::Read(root_.folder() / file, file,
                               "a readable file under " + root_.folder().string());
  return files_.emplace(file, std::move(parsed)).first->second;
}

void ContentLoader::BuildScene(const std::string& file, bool asAssets) {
  Entry entry(*this);
  if (!asAssets) LetGoOfUnwanted();
  Build build(*this, asAssets);
  Build::FileScope scope{file, {}, true};
  build.Enter(scope);
  if (asAssets)
    build.SceneObjects(File(file), scope, nullptr);
  else
    build.CopyScene(ScenePrototype(file));
  build.Finish();
}

const ContentLoader::Prototype& ContentLoader::ScenePrototype(const std::string& file) {
  if (auto it = prototypes_.find(file); it != prototypes_.end()) return *it->second;
  Build build(*this, true, true);
  Build::FileScope scope{file, {}, true};
  build.Enter(scope);
  std::vector<Ref<GameObject>> roots;
  build.SceneObjects(File(file), scope, &roots);
  return *prototypes_.emplace(file, build.TakePrototype(std::move(roots), 1)).first->second;
}

GameObject& ContentLoader::Asset(const std::string& path) {
  return Template(path, true);
}

GameObject& ContentLoader::Template(const std::string& path, bool kept) {
  if (auto it = assets_.find(path); it != assets_.end() && it->second) {
    if (kept) wantedLater_.erase(path);
    return *it->second;
  }
  Entry entry(*this);
  const std::string file = path + ".json";
  if (!KnownInside(file)) throw ContentError(file, "", Build::kInsideRoot);
  if (std::find(building_.begin(), building_.end(), path) != building_.end())
    throw ContentError(file, "", "a template that does not contain itself (" + Chain(path) + ")");
  if (building_.size() >= size_t(kMaxTemplateDepth))
    throw ContentError(file, "",
                       "templates nested at most " + std::to_string(kMaxTemplateDepth) + " deep (" +
                           Chain(path) + ")");
  const Json& j = File(file);
  building_.push_back(path);
  struct Pop {
    std::vector<std::string>& chain;
    ~Pop() { chain.pop_back(); }
  } pop{building_};
  Build build(*this, true);
  Build::FileScope scope{file, {}, false};
  build.Enter(scope);
  GameObject* root = build.Object(j, nullptr, scope, 1);
  build.Finish();
  assets_[path] = root;
  if (kept)
    wantedLater_.erase(path);
  else
    wantedLater_.insert(path);
  return *root;
}

void ContentLoader::LetGoOfUnwanted() {
  for (auto it = wantedLater_.begin(); it != wantedLater_.end();) {
    if (*it == readLast_) {
      ++it;
      continue;
    }
    if (auto asset = assets_.find(*it); asset != assets_.end()) {
      if (asset->second) world_.Destroy(asset->second.get());
      assets_.erase(asset);
    }
    it = wantedLater_.erase(it);
  }
}

Material* ContentLoader::MaterialNamed(const std::string& name) {
  if (materials_.empty()) {
    Entry entry(*this);
    const std::string file = "materials.json";
    const Json& j = File(file);
    Build build(*this, true);
    Build::FileScope scope{file, {}, false};
    build.Enter(scope);
    if (!j.is_object()) build.Fail("an object of materials by name");
    // The table is filled only once every material has built: a bad one leaves it empty, so
    // the next lookup reports the same error instead of finding half the materials.
    std::vector<std::unique_ptr<Material>> built;
    for (auto it = j.begin(); it != j.end(); ++it) {
      auto m = std::make_unique<Material>();
      m->name = it.key();
      LoadContext::Scope s(build, it.key());
      build.Fields(*m, Material::StaticType(), it.value(), nullptr);
      if (!m->texture.empty()) {
        LoadContext::Scope t(build, "texture");
        build.Picture(Material::TextureFileOf(m->texture));
      }
      built.push_back(std::move(m));
    }
    build.Finish();
    for (auto& m : built) {
      const std::string name = m->name;
      materials_[name] = world_.AdoptAsset(std::move(m));
    }
  }
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second.get();
}

void ContentLoader::CheckAll(const std::string& sceneFile) {
  Entry entry(*this);
  BuildScene(sceneFile, true);
  MaterialNamed("");
  for (const char* folder : {"templates", "levels"}) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_.folder() / folder, ec))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
      Asset(std::string(folder) + "/" + f.stem().string());
  }
}

GameObject* ContentLoader::BuildLater(const std::string& path) {
  try {
    readLast_ = path;
    return &Template(path, false);
  } catch (const ContentError& e) {
    if (!deferredError_) deferredError_ = e;
    return nullptr;
  }
}

void ContentLoader::ThrowDeferredError() {
  if (!deferredError_) return;
  const ContentError e = *deferredError_;
  deferredError_.reset();
  throw e;
}

void ContentLoader::InstallSceneBuilder(const std::string& file) {
  world_.sceneBuilder = [this, file](World&, int) { BuildScene(file); };
}

}  // namespace fl

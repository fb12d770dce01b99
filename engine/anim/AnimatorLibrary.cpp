/*
 * Serves animators and clips from two maps by path, parsing a file the first time it is asked for.
 * Parsing an animator comes back into Clip for each clip it names by path, so animators share
 * those clips. The field traits connect a component's "controller" string to this cache.
 */
#include "engine/anim/AnimatorLibrary.h"

#include "engine/core/Json.h"

#include "engine/anim/AnimatorLoader.h"
#include "engine/core/World.h"

namespace fl {

std::shared_ptr<const AnimatorController> AnimatorLibrary::Controller(const std::string& path,
                                                                      const ContentFiles& files) {
  if (auto it = controllers_.find(path); it != controllers_.end()) return it->second;
  const std::string file = path + ".json";
  const Json* json = files(file);
  // A missing file is not remembered, so a later call asks for it again.
  if (!json) return nullptr;
  AnimatorLoader loader(file, *this, files);
  auto controller = loader.Controller(*json);
  // Stored only after parsing succeeded; when the loader throws, no half-read animator stays
  // behind.
  controllers_[path] = controller;
  return controller;
}

std::shared_ptr<const AnimationClip> AnimatorLibrary::Clip(const std::string& path,
                                                           const ContentFiles& files) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  const std::string file = path + ".json";
  const Json* json = files(file);
  if (!json) return nullptr;
  AnimatorLoader loader(file, *this, files);
  auto clip = loader.Clip(*json);
  clips_[path] = clip;
  return clip;
}

void FieldTraits<std::shared_ptr<const AnimatorController>>::Load(
    std::shared_ptr<const AnimatorController>& out, const Json& v, LoadContext& ctx) {
  // Cleared first, so a null value means no controller.
  out = nullptr;
  if (v.is_null()) return;
  if (!v.is_string()) ctx.Fail("an animator path such as \"animators/soldier\"");
  World* world = ctx.world();
  if (!world) ctx.Fail("an animator read by the content loader");
  const std::string path = v.get<std::string>();
  // The lambda holds the context by reference, which is enough because the file callback is used
  // only during this call.
  out = world->AddSystem<AnimatorLibrary>().Controller(
      path, [&ctx](const std::string& file) { return ctx.ContentFile(file); });
  if (!out) ctx.Fail("an animator file under content/ (" + path + ".json)");
}

void FieldTraits<std::shared_ptr<const AnimatorController>>::Dump(
    const std::shared_ptr<const AnimatorController>& c, Json& out) {
  if (!c) {
    out = nullptr;
    return;
  }
  // Turns the stored file name back into the form Load reads: "animators/soldier.json" is written
  // as "animators/soldier".
  std::string path = c->file;
  if (path.ends_with(".json")) path.resize(path.size() - 5);
  out = path;
}

}  // namespace fl

#include "engine/anim/AnimatorCheck.h"

#include "engine/core/Json.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonCursor.h"

namespace fl {

namespace {

std::string ObjectPath(const GameObject& o) {
  std::string path = o.name;
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

// Paths without ".json" of the .json files right inside `folder` of the content, sorted.
std::vector<std::string> FilesIn(const std::filesystem::path& root, const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root / folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      out.push_back(folder + "/" + entry.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

void CheckNodes(const Animator& animator, const AnimatorController& c) {
  const GameObject& go = animator.gameObject();
  for (const AnimatorState& s : c.states) {
    if (!s.clip) continue;
    for (const ClipTrack& track : s.clip->tracks) {
      if (track.path.empty() || go.transform().Find(track.path)) continue;
      throw ContentError(
          s.clip->file, s.clip->pointer + "/tracks/" + JsonCursor::Escape(track.path),
          "the path of a node below \"" + ObjectPath(go) + "\", which plays " + c.file);
    }
  }
}

// An event that calls the animator itself must name what the animator has.
void CheckSelfCall(const AnimatorController& c, const AnimatorEvent& e) {
  const bool trigger = e.call == "SetTrigger" || e.call == "ResetTrigger";
  const bool state = e.call == "Play", parameter = e.call == "SetFloat";
  if (!trigger && !state && !parameter) return;
  const std::string name = e.args->at(0).get<std::string>();  // bound already: a string
  if (trigger && c.FindTrigger(name) < 0)
    throw ContentError(c.file, e.pointer + "/args/0", "a trigger listed in \"triggers\"");
  if (state && c.FindState(name) < 0)
    throw ContentError(c.file, e.pointer + "/args/0", "the name of a state of this animator");
  if (parameter && c.FindParameter(name) < 0)
    throw ContentError(c.file, e.pointer + "/args/0", "a float parameter of this animator");
}

void CheckEvents(const Animator& animator, const AnimatorController& c) {
  const GameObject& go = animator.gameObject();
  for (const AnimatorState& s : c.states) {
    for (const AnimatorEvent& e : s.events) {
      bool found = false;
      for (const auto& component : go.components()) {
        const OperationInfo* op = component->Type().FindOperation(e.call);
        if (!op) continue;
        found = true;
        BindEvent(c, e, *op);  // throws when the arguments do not fit
        if (component.get() == &animator) CheckSelfCall(c, e);
      }
      if (!found)
        throw ContentError(c.file, e.pointer + "/call",
                           "an operation of a component of \"" + ObjectPath(go) +
                               "\", which plays this animator (none has \"" + e.call + "\")");
    }
  }
}

}  // namespace

void CheckAnimators(ContentLoader& loader, World& world) {
  const AnimatorLibrary::ContentFiles files = [&loader](const std::string& file) -> const Json* {
    if (!std::filesystem::is_regular_file(loader.root() / file)) return nullptr;
    return &loader.File(file);
  };
  AnimatorLibrary& library = world.AddSystem<AnimatorLibrary>();
  for (const std::string& path : FilesIn(loader.root(), "animators/clips"))
    library.Clip(path, files);
  for (const std::string& path : FilesIn(loader.root(), "animators"))
    library.Controller(path, files);

  std::vector<Animator*> animators;
  for (GameObject* root : world.AssetRoots())
    root->GetComponentsInChildren(animators, true);
  for (GameObject* root : world.Roots())
    root->GetComponentsInChildren(animators, true);
  for (Animator* a : animators) {
    if (!a->controller) continue;
    CheckNodes(*a, *a->controller);
    CheckEvents(*a, *a->controller);
  }
}

}  // namespace fl

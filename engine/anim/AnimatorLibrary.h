#pragma once
// The animators and clips of one world, each read from its content file once and shared by
// every Animator that names it. A world system, made on demand by the content loader when a
// component names an animator; it keeps the files by path, so a world's animators all come from
// one content folder.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/WorldSystem.h"

namespace fl {

class World;

class AnimatorLibrary final : public WorldSystem {
 public:
  // Parsed content files by path ("animators/soldier.json"); null when there is no such file.
  using ContentFiles = std::function<const Json*(const std::string& file)>;

  explicit AnimatorLibrary(World&) {}

  // By path without ".json" ("animators/soldier", "animators/clips/run"). Null when the file does
  // not exist; bad content in it throws a ContentError naming that file.
  std::shared_ptr<const AnimatorController> Controller(const std::string& path,
                                                       const ContentFiles& files);
  std::shared_ptr<const AnimationClip> Clip(const std::string& path, const ContentFiles& files);

  const std::map<std::string, std::shared_ptr<const AnimatorController>>& controllers() const {
    return controllers_;
  }

 private:
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
};

}  // namespace fl

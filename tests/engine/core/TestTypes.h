#pragma once
// Small behaviours the engine tests observe the world through.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace fltest {

// Records the handlers it receives, in order, into a shared journal.
class Recorder : public fl::Behaviour {
  FL_TYPE(Recorder, fl::Behaviour)
 public:
  static inline std::vector<std::string> journal;
  static inline std::string nextTag;  // tag of the next recorder made, so Awake already has it
  std::string tag = nextTag;
  void Awake() override { journal.push_back(tag + ":Awake"); }
  void OnEnable() override { journal.push_back(tag + ":OnEnable"); }
  void OnDisable() override { journal.push_back(tag + ":OnDisable"); }
  void Start() override { journal.push_back(tag + ":Start"); }
  void Update() override { journal.push_back(tag + ":Update"); }
  void LateUpdate() override { journal.push_back(tag + ":LateUpdate"); }
  void OnDestroy() override { journal.push_back(tag + ":OnDestroy"); }
  static void Reflect(fl::TypeBuilder<Recorder>& t) { t.Field("tag", &Recorder::tag); }
};

// Records its creation and start-up in the recorders' journal.
class CreationProbe : public fl::Behaviour {
  FL_TYPE(CreationProbe, fl::Behaviour)
 public:
  std::string tag = Recorder::nextTag;
  void OnCreated() override { Recorder::journal.push_back(tag + ":OnCreated"); }
  void Awake() override { Recorder::journal.push_back(tag + ":Awake"); }
  static void Reflect(fl::TypeBuilder<CreationProbe>& t) { t.Field("tag", &CreationProbe::tag); }
};

// A component holding references, to check copying and remapping.
class Linker : public fl::Behaviour {
  FL_TYPE(Linker, fl::Behaviour)
 public:
  int number = 0;
  fl::Ref<fl::GameObject> object;
  fl::Ref<Recorder> recorder;
  std::vector<fl::Ref<fl::Transform>> transforms;
  static void Reflect(fl::TypeBuilder<Linker>& t) {
    t.Field("number", &Linker::number)
        .Field("object", &Linker::object)
        .Field("recorder", &Linker::recorder)
        .Field("transforms", &Linker::transforms);
  }
};

}  // namespace fltest

#pragma once
// A small content folder written per test, and a world that plays one animated object from it:
// "Hero", with an EventLog and an Animator playing animators/test.json, and the nodes
// Body and Body/ArmR below it. Frames last `dt` seconds of real time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"

namespace fltest {

// Notes every animation event it receives, with the animator's time at that moment.
class EventLog : public fl::Behaviour {
  FL_TYPE(EventLog, fl::Behaviour)
 public:
  struct Entry {
    std::string what;
    double time;
    int frame;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> entries;
  std::string playOnMark;  // when set, "Mark" also switches the animator to this state

  void Mark(std::string what);
  void StartRunning() { Mark("StartRunning"); }
  static void Reflect(fl::TypeBuilder<EventLog>& t) {
    t.Operation("Mark", &EventLog::Mark).Operation("StartRunning", &EventLog::StartRunning);
  }
};
void PrintTo(const EventLog::Entry& e, std::ostream* os);

class AnimatorFixture : public ::testing::Test {
 protected:
  AnimatorFixture();
  ~AnimatorFixture() override;

  void Write(const std::string& file, const std::string& text);
  // Writes animators/test.json and builds the scene around it.
  void Build(const std::string& json);
  void Step(int frames = 1);
  std::vector<std::string> Marks() const;

  std::filesystem::path dir;
  fl::World world;
  std::unique_ptr<fl::ContentLoader> loader;
  double dt = 0.25;
  fl::GameObject* hero = nullptr;
  fl::Animator* animator = nullptr;
  EventLog* log = nullptr;
  fl::Transform* arm = nullptr;
};

}  // namespace fltest

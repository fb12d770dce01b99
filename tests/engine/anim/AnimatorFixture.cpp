/*
 * Sets up and clears away the folder and world behind each animator test. Build writes an animator
 * and a scene into the folder, loads them, and fills the pointers that the tests use, so it has to
 * run before Marks or any use of those pointers. The world then takes its frame length from dt,
 * and EventLog records what the animator calls.
 */
#include "tests/engine/anim/AnimatorFixture.h"

#include <unistd.h>

#include "engine/core/Log.h"

namespace fltest {

FL_DEFINE_TYPE(EventLog)

void EventLog::Mark(std::string what) {
  auto* a = GetComponent<fl::Animator>();
  // Noted before Play below, so the entry holds the time at which the event fired. -1 means there
  // is no animator beside it.
  entries.push_back({what, a ? a->normalizedTime() : -1, fl::Time::frameCount});
  if (a && !playOnMark.empty()) a->Play(playOnMark);
}

void PrintTo(const EventLog::Entry& e, std::ostream* os) {
  *os << e.what << "@" << e.time << " (frame " << e.frame << ")";
}

AnimatorFixture::AnimatorFixture() {
  dir = std::filesystem::temp_directory_path() /
        ("fl_anim_" + std::to_string(getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "animators" / "clips");
  // Reads dt anew each time it is called, so a test can change the frame length even after the
  // fixture is made.
  world.realDeltaSource = [this] { return dt; };
}

AnimatorFixture::~AnimatorFixture() {
  std::filesystem::remove_all(dir);
}

void AnimatorFixture::Write(const std::string& file, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // loader opens the file.
  std::ofstream(dir / file) << text;
}

void AnimatorFixture::Build(const std::string& json) {
  Write("animators/test.json", json);
  Write("scene.json", R"({"objects": [{"name": "Hero",
    "components": [{"type": "EventLog"},
                   {"type": "Animator", "controller": "animators/test"}],
    "children": [{"name": "Body", "transform": {"position": [0, 1, 0]},
                  "children": [{"name": "ArmR", "transform": {"position": [0.3, 0.5, 0],
                                                              "scale": [2, 2, 2]}}]}]}]})");
  loader = std::make_unique<fl::ContentLoader>(world, dir);
  world.Build([&] { loader->BuildScene("scene.json"); });
  hero = world.Find("Hero");
  animator = hero->GetComponent<fl::Animator>();
  log = hero->GetComponent<EventLog>();
  arm = hero->transform().Find("Body/ArmR");
}

void AnimatorFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i)
    world.Step();
}

std::vector<std::string> AnimatorFixture::Marks() const {
  std::vector<std::string> out;
  for (const auto& e : log->entries)
    out.push_back(e.what + "@" + std::to_string(e.time));
  return out;
}

}  // namespace fltest

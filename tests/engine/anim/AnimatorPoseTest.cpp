// The game's animators pose the sample look exactly as their clips say, bit for bit, frame after
// frame: the pose is checked against the clip sampled afresh (each curve searched anew, each
// rotation built by math::Euler) through every state, with loops wrapping, states entered again
// from their start, speeds that give odd times, a speed of 0 that holds the time, and states that
// have ended holding their last pose. Whatever the animator keeps from frame to frame to save
// work must not show.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"

using namespace fl;

namespace {

struct RestPose {
  Transform* node = nullptr;
  Vector3 position, euler, scale;
  Quaternion rotation;
};

bool SameBits(const Vector3& a, const Vector3& b) {
  for (int i = 0; i < 3; ++i)
    if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
  return true;
}
bool SameBits(const Quaternion& a, const Quaternion& b) {
  for (int i = 0; i < 4; ++i)
    if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
  return true;
}

Vector3 SampleAfresh(const std::array<AnimationCurve, 3>& axes, float at, const Vector3& rest) {
  Vector3 out = rest;
  for (int i = 0; i < 3; ++i)
    if (axes[i].length() > 0) out[i] = axes[i].Evaluate(at);
  return out;
}

class AnimatorPoseTest : public ::testing::TestWithParam<const char*> {
 protected:
  AnimatorPoseTest() : loader(world, std::getenv("FROSTLINE_CONTENT")) {
    GameObject* root = world.CreateObject("Figure");
    animator = root->AddComponent<Animator>();
    controller = world.AddSystem<AnimatorLibrary>().Controller(
        GetParam(), [&](const std::string& file) { return &loader.File(file); });
    animator->controller = controller;
    world.Instantiate(loader.Asset("templates/visual_soldier"), &root->transform());
    for (const AnimatedNode& n : controller->nodes()) {
      Transform* t = n.path.empty() ? &root->transform() : root->transform().Find(n.path);
      EXPECT_NE(t, nullptr) << n.path;
      rest.push_back({t, t->localPosition, math::EulerAngles(t->localRotation), t->localScale,
                      t->localRotation});
    }
  }

  // Every node against its clip sampled afresh at the animator's time.
  void ExpectThePoseOfTheClip(const std::string& when) {
    const AnimatorState& s =
        controller->states[size_t(controller->FindState(animator->currentStateName()))];
    const AnimationClip* clip = s.clip.get();
    const double time = animator->normalizedTime();
    const double pass = s.loop ? time - std::floor(time) : std::min(time, 1.0);
    const float at = clip ? float(pass * clip->length) : 0;
    for (size_t n = 0; n < rest.size(); ++n) {
      const RestPose& r = rest[n];
      if (!r.node) continue;
      const int index = s.trackOfNode[n];
      const ClipTrack* track = clip && index >= 0 ? &clip->tracks[size_t(index)] : nullptr;
      const auto& curves = [&](ClipProperty p) -> const std::array<AnimationCurve, 3>& {
        return track->curves[size_t(p)];
      };
      const Vector3 position =
          track ? SampleAfresh(curves(ClipProperty::Position), at, r.position) : r.position;
      const Quaternion rotation =
          track && track->Animates(ClipProperty::Rotation)
              ? math::Euler(SampleAfresh(curves(ClipProperty::Rotation), at, r.euler))
              : r.rotation;
      const Vector3 scale =
          track ? SampleAfresh(curves(ClipProperty::Scale), at, r.scale) : r.scale;
      const std::string where = when + ", " + s.name + " at " + std::to_string(at) + " s, node \"" +
                                controller->nodes()[n].path + "\"";
      EXPECT_TRUE(SameBits(r.node->localPosition, position)) << where;
      EXPECT_TRUE(SameBits(r.node->localRotation, rotation)) << where;
      EXPECT_TRUE(SameBits(r.node->localScale, scale)) << where;
    }
  }

  World world;
  ContentLoader loader;
  std::shared_ptr<const AnimatorController> controller;
  Animator* animator = nullptr;
  std::vector<RestPose> rest;
};

TEST_P(AnimatorPoseTest, EveryFramePosesTheLookAsTheClipSampledAfresh) {
  // Speeds that make times fall anywhere in a segment, hold them (0) and run through whole
  // passes and past the ends of states that do not loop.
  const float speeds[] = {1, 0.37f, 0, 2.5f, 7};
  int frame = 0;
  for (int round = 0; round < 2; ++round) {
    for (const AnimatorState& s : controller->states) {
      animator->Play(s.name);  // entered again from its start: the time goes back
      for (const float speed : speeds) {
        animator->speed = speed;
        for (int i = 0; i < 20; ++i, ++frame) {
          world.Step();
          ExpectThePoseOfTheClip("frame " + std::to_string(frame) + ", speed " +
                                 std::to_string(speed));
          if (HasFailure()) return;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(GameAnimators, AnimatorPoseTest,
                         ::testing::Values("animators/soldier", "animators/enemy", "animators/boss",
                                           "animators/cheer"),
                         [](const auto& info) {
                           std::string name = info.param;
                           name = name.substr(name.find('/') + 1);
                           name[0] = char(std::toupper(name[0]));
                           return name;
                         });

}  // namespace

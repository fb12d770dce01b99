// The squashes and the foci of a frame's picture come from the world's rosters of those
// components, not from a walk over every object, and gather just what such a walk would: the
// first of its kind on an active scene object, enabled, and (for a squash) not plain, including
// one whose object goes at the end of this frame; template objects never count.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRoster.h"
#include "engine/core/World.h"
#include "engine/graphics/DrawnScale.h"
#include "engine/graphics/SeeThrough.h"
#include "engine/render/DrawnScales.h"
#include "engine/render/Obstruction.h"

namespace {

using fl::DrawnScale;
using fl::GameObject;
using fl::SeeThroughFocus;

// Plenty of objects with neither component: none of them may reach a roster.
void Crowd(fl::World& world) {
  for (int i = 0; i < 300; ++i)
    world.CreateObject("plain " + std::to_string(i));
}

DrawnScale* Squash(GameObject& o, fl::Vector3 scale) {
  auto* s = o.AddComponent<DrawnScale>();
  s->scale = scale;
  return s;
}

TEST(PictureRostersTest, TheSquashesAreTheFirstOfEachActiveEnabledObjectAndNotPlain) {
  fl::World world;
  Crowd(world);
  GameObject* squashed = world.CreateObject("squashed");
  Squash(*squashed, {2, 1, 1});
  Squash(*world.CreateObject("plain scale"), {1, 1, 1});
  DrawnScale* off = Squash(*world.CreateObject("off"), {1, 2, 1});
  off->SetEnabled(false);
  GameObject* hidden = world.CreateObject("hidden");
  hidden->SetActive(false);
  Squash(*world.CreateObject("under hidden", &hidden->transform()), {1, 1, 2});
  GameObject* twice = world.CreateObject("twice");
  Squash(*twice, {1, 1, 1});
  Squash(*twice, {3, 3, 3});  // only an object's first one counts
  GameObject* going = world.CreateObject("going");
  Squash(*going, {0.5f, 1, 1});
  Squash(*world.CreateAsset("template"), {4, 4, 4});

  const auto* roster = fl::ComponentRoster<DrawnScale>::Of(world);
  ASSERT_NE(roster, nullptr);
  // Every squash of the scene that has been live: not yet the one under the hidden object.
  EXPECT_EQ(roster->members().size(), 6u);

  fl::DrawnScales scales;
  scales.Begin(world);
  EXPECT_EQ(scales.count(), 2u) << "squashed and going";
  const glm::mat4 drawn = scales.Apply(*squashed, glm::mat4(1));
  EXPECT_EQ(drawn[0][0], 2);
  EXPECT_EQ(drawn[1][1], 1);

  off->SetEnabled(true);
  hidden->SetActive(true);
  world.Destroy(going);
  scales.Begin(world);
  EXPECT_EQ(scales.count(), 4u) << "turned on, shown, and one still drawn in its last frame";
  world.Step();
  scales.Begin(world);
  EXPECT_EQ(scales.count(), 3u) << "the one destroyed has left the roster";
  EXPECT_EQ(roster->members().size(), 6u) << "the shown one joined, the destroyed one left";
}

TEST(PictureRostersTest, TheFociAreTheActiveEnabledOnesOfTheScene) {
  fl::World world;
  Crowd(world);
  const glm::mat4 viewProjection =
      glm::perspective(glm::radians(60.0f), 1.0f, 0.3f, 100.0f) *
      glm::lookAt(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0));
  GameObject* watched = world.CreateObject("watched");
  watched->AddComponent<SeeThroughFocus>();
  auto* off = world.CreateObject("off")->AddComponent<SeeThroughFocus>();
  off->SetEnabled(false);
  GameObject* hidden = world.CreateObject("hidden");
  hidden->SetActive(false);
  hidden->AddComponent<SeeThroughFocus>();
  world.CreateAsset("template")->AddComponent<SeeThroughFocus>();

  fl::Obstruction obstruction;
  obstruction.Begin(world, viewProjection);
  EXPECT_EQ(obstruction.focusCount(), 1u);
  off->SetEnabled(true);
  hidden->SetActive(true);
  world.Destroy(watched);
  obstruction.Begin(world, viewProjection);
  EXPECT_EQ(obstruction.focusCount(), 3u) << "one still watched in its last frame";
  world.Step();
  obstruction.Begin(world, viewProjection);
  EXPECT_EQ(obstruction.focusCount(), 2u);
  EXPECT_EQ(fl::ComponentRoster<SeeThroughFocus>::Of(world)->members().size(), 2u);
}

}  // namespace

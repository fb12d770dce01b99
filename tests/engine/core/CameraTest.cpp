#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/World.h"

namespace {

using fl::Camera;

// The main camera is the first of the current world's to turn live that still is.
TEST(CameraTest, MainIsTheFirstLiveCamera) {
  fl::World world;
  EXPECT_EQ(Camera::main(), nullptr);
  fl::GameObject* first = world.CreateObject("First");
  fl::GameObject* second = world.CreateObject("Second");
  Camera* a = first->AddComponent<Camera>();
  Camera* b = second->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), a);
  first->SetActive(false);
  EXPECT_EQ(Camera::main(), b);
  first->SetActive(true);
  EXPECT_EQ(Camera::main(), b) << "back, but after the one already live";
  b->SetEnabled(false);
  EXPECT_EQ(Camera::main(), a);
  fl::Destroy(first);
  EXPECT_EQ(Camera::main(), nullptr) << "one on its way out is not main for the rest of the frame";
  world.Step();
  b->SetEnabled(true);
  EXPECT_EQ(Camera::main(), b);
}

}  // namespace

#pragma once
// A world with one particle system on an object of its own, stepped frame by frame on the
// virtual clock (1/60 s a frame).
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"

namespace fltest {

class FxTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  FxTest() {
    fl::Random::InitState(fl::Random::kDefaultSeed);
    emitter = world.CreateObject("Emitter");
    system = emitter->AddComponent<fl::ParticleSystem>();
    system->startLifetime = 100;  // nothing dies unless a test says so
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Step();
  }
  // Where particle i is in the world, whichever space the system simulates in.
  fl::Vector3 WorldPosition(size_t i) const {
    const fl::Vector3 p = system->particles()[i].position;
    return system->simulationSpace == fl::ParticleSimulationSpace::Local
               ? emitter->transform().TransformPoint(p)
               : p;
  }

  fl::World world;
  fl::GameObject* emitter;
  fl::ParticleSystem* system;
};

}  // namespace fltest

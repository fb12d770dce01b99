/*
 * Make gives each object a ContactLog, and the messages that world.Step sends to these logs end up
 * as lines in one journal. Tests build objects with Make, Box and Body, advance time with Frames,
 * and then compare what TakeJournal returns.
 */
#pragma once
// A world with physics, and small helpers to put colliders and bodies into it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace fltest {

// Writes every contact message it gets into a shared journal: "<own object> enter <other>".
class ContactLog : public fl::Behaviour {
  FL_TYPE(ContactLog, fl::Behaviour)
 public:
  // Static, so all logs write to one list in the order of the messages. It outlives a test, which
  // is why SetUp clears it.
  static inline std::vector<std::string> journal;
  std::function<void(fl::Collider&)> onEnter;
  fl::Collision lastCollision;

  void OnTriggerEnter(fl::Collider& other) override {
    journal.push_back(gameObject().name + " enter " + other.gameObject().name);
    // Calling an empty std::function throws, and the hook is optional. It runs after the line is
    // written.
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(fl::Collider& other) override {
    journal.push_back(gameObject().name + " exit " + other.gameObject().name);
  }
  void OnCollisionEnter(fl::Collision& c) override {
    journal.push_back(gameObject().name + " hit " + c.gameObject().name);
    // Stored by value, because the reference is only passed in for the call.
    lastCollision = c;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { ContactLog::journal.clear(); }

  fl::GameObject* Make(const std::string& name, fl::Vector3 position, int layer = 0,
                       fl::Transform* parent = nullptr) {
    fl::GameObject* o = world.CreateObject(name, parent);
    o->layer = layer;
    o->transform().localPosition = position;
    o->AddComponent<ContactLog>();
    return o;
  }
  fl::BoxCollider* Box(fl::GameObject* o, fl::Vector3 size = {1, 1, 1}, bool trigger = false) {
    auto* c = o->AddComponent<fl::BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  // Gravity is off unless asked for, so a body stays put until a test moves it.
  fl::Rigidbody* Body(fl::GameObject* o, bool kinematic, bool gravity = false) {
    auto* b = o->AddComponent<fl::Rigidbody>();
    b->isKinematic = kinematic;
    b->useGravity = gravity;
    return b;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Step();
  }
  // Leaves the journal empty, so the next call returns only newer lines.
  std::vector<std::string> TakeJournal() { return std::exchange(ContactLog::journal, {}); }

  fl::World world;
  // Must come after world, since members are initialised in order and Install needs a finished
  // world.
  fl::PhysicsWorld& physics = fl::PhysicsWorld::Install(world);
};

}  // namespace fltest

/*
 * Loads collider and rigidbody fields by name from JSON through the registered type information,
 * and checks which rule wins when two physic materials combine. LoadFields looks up each JSON key
 * in the component's type and hands the value to that field's loader, along with a TestContext
 * that turns a reported failure into an exception. The material test works on plain values and
 * needs no world.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace fl;

namespace {

// Loads fields the way the content loader does, failing loudly.
class TestContext final : public LoadContext {
 public:
  [[noreturn]] void Fail(const std::string& expected) override {
    throw std::runtime_error("expected " + expected);
  }
  void Push(std::string_view) override {}
  void Push(size_t) override {}
  void Pop() override {}
  // Drops the callback, so a reference to another object would stay unset; the JSON in these tests
  // holds none.
  void Resolve(const Json&, std::function<bool(fl::Object*)>, std::string) override {}
};

void LoadFields(Component& c, const Json& fields) {
  TestContext ctx;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const FieldInfo* f = c.Type().FindField(it.key());
    // A failed ASSERT leaves only this function, so the remaining keys are skipped while the
    // calling test runs on.
    ASSERT_NE(f, nullptr) << it.key();
    f->load(c, it.value(), ctx);
  }
}

TEST(PhysicsReflectionTest, ContentSetsTheFieldsTheGameUses) {
  for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody"})
    EXPECT_NE(TypeInfo::Find(name), nullptr) << name;
  EXPECT_FALSE(TypeInfo::Find("Collider")->create) << "only concrete colliders are added";

  World world;
  GameObject* o = world.CreateObject("Unit");
  auto* capsule = o->AddComponent<CapsuleCollider>();
  LoadFields(*capsule, Json::parse(R"({"center": [0, 1, 0], "radius": 0.75, "height": 3,
      "direction": 2, "isTrigger": true, "material": {"friction": 0, "frictionCombine": 1}})"));
  EXPECT_EQ(capsule->center, Vector3(0, 1, 0));
  EXPECT_EQ(capsule->direction, 2);
  EXPECT_TRUE(capsule->isTrigger);
  ASSERT_TRUE(capsule->material);
  EXPECT_EQ(capsule->material->friction, 0);
  EXPECT_EQ(capsule->material->frictionCombine, PhysicMaterialCombine::Minimum);
  LoadFields(*capsule, Json::parse(R"({"material": null})"));
  EXPECT_FALSE(capsule->material) << "a collider may have no material of its own";

  auto* body = o->AddComponent<Rigidbody>();
  LoadFields(*body, Json::parse(R"({"isKinematic": true, "mass": 10, "useGravity": false,
      "constraints": 114, "collisionDetectionMode": 1, "sleepThreshold": -1})"));
  EXPECT_TRUE(body->isKinematic);
  EXPECT_EQ(body->mass, 10);
  // The flags arrive as one number: 114 must equal both masks joined by OR.
  EXPECT_EQ(body->constraints,
            RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(body->collisionDetectionMode, CollisionDetectionMode::Continuous);
  EXPECT_EQ(body->sleepThreshold, -1);

  auto* box = o->AddComponent<BoxCollider>();
  // The material key is a known field, so the lookup in LoadFields passes and the unknown grip has
  // to be refused inside that field's own loader.
  EXPECT_THROW(LoadFields(*box, Json::parse(R"({"material": {"grip": 1}})")), std::runtime_error);
}

TEST(PhysicsReflectionTest, MaterialsCombineByTheStrongerRule) {
  const PhysicMaterial ice{0, 0, PhysicMaterialCombine::Minimum, PhysicMaterialCombine::Average};
  const PhysicMaterial rubber{1, 0.8f, PhysicMaterialCombine::Average,
                              PhysicMaterialCombine::Maximum};
  EXPECT_FLOAT_EQ(PhysicMaterial::Friction(nullptr, nullptr), 0.6f);
  // The minimum of 0 and 1 is 0, where averaging would give 0.5.
  EXPECT_FLOAT_EQ(PhysicMaterial::Friction(&ice, &rubber), 0) << "minimum beats average";
  // A missing material counts with the default friction of 0.6: (1 + 0.6) / 2 = 0.8.
  EXPECT_FLOAT_EQ(PhysicMaterial::Friction(&rubber, nullptr), 0.8f);
  EXPECT_FLOAT_EQ(PhysicMaterial::Bounciness(&ice, &rubber), 0.8f) << "maximum beats average";
}

}  // namespace

// What physics keeps of a collider's own fields: any field of any kind of shape, changed by as
// little as it can be, makes the copy differ; the same numbers, a NaN included, do not.
#include "engine/physics/ColliderFields.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace fl;

namespace {

// The next float above f, the smallest change there is: 1 becomes about 1.00000012. Any tolerance
// in the comparison would swallow it and fail the case.
float Up(float f) {
  return std::nextafter(f, std::numeric_limits<float>::infinity());
}

// One collider of each kind, each on its own object. Every test builds a new set, so a change made
// by one case cannot reach another.
struct Colliders {
  Colliders() {
    // The x of 0 matters: the negative zero case changes nothing but its sign. The size is
    // repeated by the case that writes the same numbers again, so the two must be kept alike.
    box->center = {0, 1, -2};
    box->size = {1, 2, 3};
    capsule->radius = 0.75f;
    capsule->height = 3;
  }
  // Must stay above the three pointers: members are initialised in the order they are declared,
  // and their initialisers already create objects in this world.
  World world;
  BoxCollider* box = world.CreateObject("Box")->AddComponent<BoxCollider>();
  SphereCollider* sphere = world.CreateObject("Sphere")->AddComponent<SphereCollider>();
  CapsuleCollider* capsule = world.CreateObject("Capsule")->AddComponent<CapsuleCollider>();
};

// One change to one collider, and whether a copy taken afterwards should differ from the one taken
// before.
struct FieldCase {
  std::string name;
  std::function<Collider&(Colliders&)> change;  // returns the collider it changed
  bool differs;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name;
}

class ColliderFieldsTest : public ::testing::TestWithParam<FieldCase> {};

// Takes a copy of all three colliders, lets the case change one, and compares a new copy of that
// one with its old copy. The rest checks that reading without a change in between gives equal
// copies.
TEST_P(ColliderFieldsTest, AnyChangedFieldMakesTheCopyDiffer) {
  Colliders colliders;
  // All three are copied up front because which collider the case touches is known only after the
  // change has been made.
  const ColliderFields box = ColliderFields::Of(*colliders.box);
  const ColliderFields sphere = ColliderFields::Of(*colliders.sphere);
  const ColliderFields capsule = ColliderFields::Of(*colliders.capsule);
  EXPECT_TRUE(box == ColliderFields::Of(*colliders.box));
  Collider& changed = GetParam().change(colliders);
  // Finds the matching earlier copy by address. Anything that is neither the box nor the sphere is
  // taken for the capsule, so another kind of collider needs its own branch here.
  const ColliderFields& before = &changed == colliders.box      ? box
                                 : &changed == colliders.sphere ? sphere
                                                                : capsule;
  // Checks both directions: a case marked true must give unequal copies, one marked false must
  // give equal ones.
  EXPECT_EQ(ColliderFields::Of(changed) == before, !GetParam().differs);
  // Matters most for the NaN case. A NaN is not equal to itself under ==, so comparing floats that
  // way would report a change on every read of an untouched collider.
  ColliderFields kept = ColliderFields::Of(changed);
  EXPECT_TRUE(ColliderFields::Of(changed) == kept) << "read twice, the same copy";
  // Refilling an existing copy has to give the same as making a new one with Of.
  kept.Read(changed);
  EXPECT_TRUE(ColliderFields::Of(changed) == kept);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Fields, ColliderFieldsTest,
                         ::testing::Values(FieldCase{"BoxCenterX",
                                                     [](Colliders& c) -> Collider& {
                                                       // Starting from 0, the step gives the smallest
                                                       // positive float, about 1.4e-45.
                                                       c.box->center.x = Up(c.box->center.x);
                                                       return *c.box;
                                                     },
                                                     true},
                                           FieldCase{"BoxCenterY",
                                                     [](Colliders& c) -> Collider& {
                                                       c.box->center.y = Up(c.box->center.y);
                                                       return *c.box;
                                                     },
                                                     true},
                                           FieldCase{"BoxCenterZ",
                                                     [](Colliders& c) -> Collider& {
                                                       // Upwards from -2 means towards zero, to about
                                                       // -1.9999999.
                                                       c.box->center.z = Up(c.box->center.z);
                                                       return *c.box;
                                                     },
                                                     true},
                                           FieldCase{"BoxSizeX",
                                                     [](Colliders& c) -> Collider& {
                                                       c.box->size.x = Up(c.box->size.x);
                                                       return *c.box;
                                                     },
                                                     true},
                                           FieldCase{"BoxSizeZ",
                                                     [](Colliders& c) -> Collider& {
                                                       // Floats lie further apart here: 3 becomes about
                                                       // 3.0000002.
                                                       c.box->size.z = Up(c.box->size.z);
                                                       return *c.box;
                                                     },
                                                     true},
                                           FieldCase{"BoxTurnedTrigger",
                                                     [](Colliders& c) -> Collider& {
                                                       // No number of the shape changes, so the copy has to
                                                       // hold the flag as well.
                                                       c.box->isTrigger = true;
                                                       return *c.box;
                                                     },
                                                     true},
                                           FieldCase{"BoxObjectOnAnotherLayer",
                                                     [](Colliders& c) -> Collider& {
                                                       // The layer belongs to the game object, not to the
                                                       // collider, so the copy must look beyond the
                                                       // collider's own members.
                                                       c.box->gameObject().layer = 9;
                                                       return *c.box;
                                                     },
                                                     true},
                                           FieldCase{"BoxCenterZeroTurnedNegative",
                                                     [](Colliders& c) -> Collider& {
                                                       // 0 and -0 are equal under ==, so this case passes
                                                       // only if the comparison sees the sign bit.
                                                       c.box->center.x = -0.0f;
                                                       return *c.box;
                                                     },
                                                     true},
                                           FieldCase{"BoxSizeTurnedNaN",
                                                     [](Colliders& c) -> Collider& {
                                                       // Differs from the 2 it replaces; the later half of
                                                       // the test then needs two reads of this NaN to
                                                       // match.
                                                       c.box->size.y = std::nanf("");
                                                       return *c.box;
                                                     },
                                                     true},
                                           FieldCase{"BoxSameNumbersAgain",
                                                     [](Colliders& c) -> Collider& {
                                                       // The one case that expects no difference: assigning
                                                       // the values already there is not a change, because
                                                       // the copy compares contents and does not track
                                                       // writes.
                                                       c.box->size = {1, 2, 3};
                                                       return *c.box;
                                                     },
                                                     false},
                                           FieldCase{"SphereRadius",
                                                     [](Colliders& c) -> Collider& {
                                                       // The sphere keeps its default radius, and the step
                                                       // works from whatever that is.
                                                       c.sphere->radius = Up(c.sphere->radius);
                                                       return *c.sphere;
                                                     },
                                                     true},
                                           FieldCase{"SphereCenterY",
                                                     [](Colliders& c) -> Collider& {
                                                       // A plain 1 instead of the smallest step; the point
                                                       // is that the centre is kept for spheres too, not
                                                       // just for boxes.
                                                       c.sphere->center.y = 1;
                                                       return *c.sphere;
                                                     },
                                                     true},
                                           FieldCase{"CapsuleRadius",
                                                     [](Colliders& c) -> Collider& {
                                                       // From 0.75 the step is about 0.00000006, half of
                                                       // what it is from 1.
                                                       c.capsule->radius = Up(c.capsule->radius);
                                                       return *c.capsule;
                                                     },
                                                     true},
                                           FieldCase{"CapsuleHeight",
                                                     [](Colliders& c) -> Collider& {
                                                       c.capsule->height = Up(c.capsule->height);
                                                       return *c.capsule;
                                                     },
                                                     true},
                                           FieldCase{"CapsuleDirection",
                                                     [](Colliders& c) -> Collider& {
                                                       // Has to be a value other than the capsule's
                                                       // default, or the copies would be equal and the case
                                                       // would fail.
                                                       c.capsule->direction = 2;
                                                       return *c.capsule;
                                                     },
                                                     true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace

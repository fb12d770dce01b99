/*
 * Holds fl::TypeCast to the answers of dynamic_cast for reflected types, for an interface outside
 * reflection and for a class without its own type record. GetComponent and GetComponents are then
 * checked to match by the same kinds, in the order the components were added.
 */
#include "engine/core/TypeCast.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/engine/core/TestTypes.h"

namespace fltest {
namespace {

// An interface some components also implement: not a reflected type.
class Pokeable {
 public:
  virtual ~Pokeable() = default;
  virtual void Poke() = 0;
};

// Pokeable is a second base, so its part of the object lies at another address than the Component
// part; a cast to it must adjust the pointer, not just relabel it.
class PokeableRecorder : public Recorder, public Pokeable {
  FL_TYPE(PokeableRecorder, Recorder)
 public:
  void Poke() override {}
};

// Derives from a reflected type without a record of its own.
class QuietRecorder : public Recorder {};

}  // namespace
}  // namespace fltest

FL_DEFINE_TYPE(fltest::PokeableRecorder)

namespace fltest {
namespace {

TEST(TypeCast, AgreesWithDynamicCastOnEveryComponentKind) {
  fl::World world;
  fl::GameObject* o = world.CreateObject("Mixed");
  o->AddComponent<Recorder>();
  o->AddComponent<PokeableRecorder>();
  o->AddComponent<Linker>();
  const auto& all = o->components();  // the transform first, then the three above
  ASSERT_EQ(all.size(), 4u);
  for (const auto& owned : all) {
    fl::Component* c = owned.get();
    SCOPED_TRACE(c->Type().name);
    EXPECT_EQ(fl::TypeCast<fl::Transform>(c), dynamic_cast<fl::Transform*>(c));
    EXPECT_EQ(fl::TypeCast<fl::Behaviour>(c), dynamic_cast<fl::Behaviour*>(c));
    EXPECT_EQ(fl::TypeCast<Recorder>(c), dynamic_cast<Recorder*>(c));
    EXPECT_EQ(fl::TypeCast<PokeableRecorder>(c), dynamic_cast<PokeableRecorder*>(c));
    EXPECT_EQ(fl::TypeCast<Linker>(c), dynamic_cast<Linker*>(c));
    EXPECT_EQ(fl::TypeCast<Pokeable>(c), dynamic_cast<Pokeable*>(c));
    // No component here is a QuietRecorder, so both sides are null. The class inherits Recorder's
    // record, and a cast that trusted it would accept a plain Recorder.
    EXPECT_EQ(fl::TypeCast<QuietRecorder>(c), dynamic_cast<QuietRecorder*>(c));
  }
  // The static_cast gives the null pointer a type from which the template can deduce its source.
  EXPECT_EQ(fl::TypeCast<Recorder>(static_cast<fl::Component*>(nullptr)), nullptr);
}

TEST(TypeCast, GetComponentFindsTheFirstOfAKindInOrder) {
  fl::World world;
  fl::GameObject* o = world.CreateObject("Ordered");
  Linker* linker = o->AddComponent<Linker>();
  auto* pokeable = o->AddComponent<PokeableRecorder>();
  Recorder* plain = o->AddComponent<Recorder>();
  EXPECT_EQ(o->GetComponent<Linker>(), linker);
  // The PokeableRecorder was added before the plain Recorder, so it wins although its type is not
  // an exact match.
  EXPECT_EQ(o->GetComponent<Recorder>(), pokeable);  // a derived type counts, in list order
  EXPECT_EQ(o->GetComponent<Pokeable>(), pokeable);
  EXPECT_EQ(o->GetComponent<fl::Transform>(), &o->transform());
  std::vector<Recorder*> recorders;
  o->GetComponents(recorders);
  EXPECT_EQ(recorders, (std::vector<Recorder*>{pokeable, plain}));
  EXPECT_EQ(o->GetComponent<CreationProbe>(), nullptr);
}

}  // namespace
}  // namespace fltest

// A particle system keeps its frame from step to step and works the inverse out again only when
// its object's matrix changed: the kept frame must hold, bit for bit, what a fresh one would,
// whatever the object does between updates.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/fx/ParticleFrame.h"

using namespace fl;

namespace {

// Compares bytes, not values, so it is stricter than ==: 0 and -0 count as different, while two
// NaNs with the same bits count as equal.
template <class M>
bool SameBits(const M& a, const M& b) {
  return std::memcmp(&a, &b, sizeof(M)) == 0;
}

struct Move {
  const char* what;
  std::function<void(Transform& parent, Transform& emitter)> apply;
};

TEST(ParticleFrameTest, AKeptFrameHoldsWhatAFreshOneWouldWhateverTheObjectDoes) {
  World world;
  GameObject* parent = world.CreateObject("Cart");
  GameObject* emitter = world.CreateObject("Shaker");
  emitter->transform().SetParent(&parent->transform(), false);
  emitter->transform().localPosition = {0.5f, 1, 0};

  // The moves build on each other: all act on the same two objects in this order. The empty ones
  // check an update after which nothing has changed, both at a normal scale and while flattened.
  const std::vector<Move> moves = {
      {"first update", [](Transform&, Transform&) {}},
      {"standing still", [](Transform&, Transform&) {}},
      {"turned", [](Transform&, Transform& e) { e.localRotation = math::Euler(0, 30, 10); }},
      {"its parent moved",
       [](Transform& p, Transform&) {
         // Leaves the emitter's own local fields alone, yet its world matrix changes. A frame that
         // watched just the local fields would keep a stale inverse here.
         p.localPosition = {3, 0, -2};
       }},
      {"still again", [](Transform&, Transform&) {}},
      {"scaled",
       [](Transform&, Transform& e) {
         e.localScale = {2, 0.5f, 1};
       }},
      {"scaled to nothing",
       [](Transform&, Transform& e) {
         // A zero on one axis flattens the matrix, so there is no inverse to keep; the round trip
         // below is skipped for this move and the next.
         e.localScale = {0, 1, 1};
       }},
      {"still, at nothing", [](Transform&, Transform&) {}},
      {"back to size",
       [](Transform&, Transform& e) {
         e.localScale = {1, 1, 1};
       }},
  };
  // Lives across the whole loop, so it can reuse earlier work; the fresh one is built anew for
  // each move and has nothing to reuse.
  ParticleFrame kept;
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    m.apply(parent->transform(), emitter->transform());
    kept.Update(emitter->transform(), true);
    ParticleFrame fresh;
    fresh.Update(emitter->transform(), true);
    EXPECT_TRUE(SameBits(kept.toWorld(), fresh.toWorld()));
    EXPECT_TRUE(SameBits(kept.fromWorld(), fresh.fromWorld()));
    EXPECT_TRUE(SameBits(kept.toWorldLinear(), fresh.toWorldLinear()));
    EXPECT_TRUE(SameBits(kept.fromWorldLinear(), fresh.fromWorldLinear()));
    EXPECT_EQ(kept.invertible(), fresh.invertible());
    // And the fresh one is the object's: its inverse undoes its matrix.
    if (fresh.invertible()) {
      const Vector3 p(0.25f, -1, 2);
      const Vector3 back = fresh.PointFromWorld(fresh.PointToWorld(p));
      EXPECT_NEAR(back.x, p.x, 1e-5f);
      EXPECT_NEAR(back.y, p.y, 1e-5f);
      EXPECT_NEAR(back.z, p.z, 1e-5f);
    }
  }
}

TEST(ParticleFrameTest, AnObjectScaledToNothingHasNoInverseAndWorldSpaceIsTheWorld) {
  World world;
  GameObject* o = world.CreateObject("Shaker");
  o->transform().localPosition = {1, 2, 3};
  o->transform().localScale = {1, 0, 1};
  ParticleFrame frame;
  frame.Update(o->transform(), true);
  EXPECT_FALSE(frame.invertible());
  // With no inverse to give, the frame hands out the identity rather than infinities or NaNs.
  EXPECT_TRUE(SameBits(frame.fromWorld(), glm::mat4(1)));
  // The flattened scale must not touch points once the flag is false.
  frame.Update(o->transform(), false);
  const Vector3 p(4, 5, 6);
  EXPECT_TRUE(SameBits(frame.PointToWorld(p), p)) << "world space leaves points as they are";
  o->transform().localScale = {1, 1, 1};
  frame.Update(o->transform(), true);
  EXPECT_TRUE(frame.invertible());
  // Exact bits are fair here: without turn or scale the result is (4 + 1, 5 + 2, 6 + 3), all whole
  // numbers a float holds exactly.
  EXPECT_TRUE(SameBits(frame.PointToWorld(p), Vector3(5, 7, 9)));
}

}  // namespace

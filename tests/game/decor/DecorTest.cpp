// The decorative behaviours: which keep moving while the game is paused, the tap prompt's blink,
// and the variations of level chunks on levels 10 and 11 (mirrors, thinned alternatives, random
// variants and animation offsets).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/ui/RectTransform.h"
#include "game/decor/AnticipationWiggle.h"
#include "game/decor/ArrowWiggle.h"
#include "game/decor/ChunkInverse.h"
#include "game/decor/DeleteUnused.h"
#include "game/decor/EnableRandom.h"
#include "game/decor/FingerMover.h"
#include "game/decor/InfinityMovement.h"
#include "game/decor/ReScaler.h"
#include "game/decor/TapTap.h"
#include "game/decor/Wiggle.h"
#include "game/flow/SceneController.h"
#include "tests/game/GameProcess.h"

namespace {

using fl::GameObject;
using fl::Vector3;

class DecorTest : public ::testing::Test {
 protected:
  void SetUp() override { gametest::ResetProcessState(); }
  // The world is destroyed before the process-wide state is reset, so its objects are torn down
  // while the state they ran with is still in place.
  void TearDown() override {
    world.reset();
    gametest::ResetProcessState();
  }
  // A fresh world on `level`, its clock at `timeScale`.
  void NewWorld(int level, float timeScale = 1) {
    // The order matters: the old world goes before the next is built, the level is set before any
    // behaviour can read it, and the time scale comes last because a new world starts its clock at
    // 1.
    world.reset();
    SceneController::level = level;
    world = std::make_unique<fl::World>();
    fl::Time::timeScale = timeScale;
  }
  GameObject* Element(const char* name) {
    GameObject* o = world->CreateObject(name);
    o->AddComponent<fl::RectTransform>();
    return o;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world->Step();
  }

  std::unique_ptr<fl::World> world;
};

// --- time scale ----------------------------------------------------------------------------------

struct Moving {
  const char* name;
  // Expected result at time scale 0; at time scale 1 each motion has to move whatever this says.
  bool keepsMovingWhenPaused;
  // Adds the behaviour to a new interface element and returns a reading of what it moves.
  std::function<std::function<std::vector<float>()>(fl::World&)> make;
};
void PrintTo(const Moving& m, std::ostream* os) {
  *os << m.name;
}

class DecorTimeScaleTest : public DecorTest,
                           public ::testing::WithParamInterface<std::tuple<Moving, int>> {};

// Does the same as `DecorTest::Element`, but takes the world as an argument, since the table of
// motions below is built outside any fixture.
GameObject* MakeElement(fl::World& w, const char* name) {
  GameObject* o = w.CreateObject(name);
  o->AddComponent<fl::RectTransform>();
  return o;
}

// Each motion is sampled twice, in a fresh world each time: once running and once paused. The
// paused run starts at normal speed, so that the motion is under way when the clock stops.
TEST_P(DecorTimeScaleTest, RealTimeMotionsKeepGoingWhilePausedAndGameTimeOnesStop) {
  const auto& [m, level] = GetParam();
  for (const float scale : {1.0f, 0.0f}) {
    NewWorld(level, 1);
    const auto reading = m.make(*world);
    Frames(80);  // well into a burst of the rocking, so a still one has something to hold
    fl::Time::timeScale = scale;
    // One frame passes under the new scale before sampling, so a value left from the running clock
    // is not mistaken for movement.
    Frames(1);
    // Collects the distinct readings of 40 frames. A still motion leaves exactly one entry,
    // because the values are compared exactly, and a second entry means it moved.
    std::set<std::vector<float>> seen;
    for (int i = 0; i < 40; ++i) {
      Frames(1);
      seen.insert(reading());
    }
    const bool moved = seen.size() > 1;
    if (scale == 1)
      EXPECT_TRUE(moved) << m.name << " moves while the game runs";
    else
      EXPECT_EQ(moved, m.keepsMovingWhenPaused) << m.name << " at time scale 0";
  }
}

std::vector<float> Of(const Vector3& v) {
  return {v.x, v.y, v.z};
}

// Each reading holds a raw pointer into the world it was made in, so it may be called only while
// that world lives; the test makes a new one after each `NewWorld`.
const Moving kMoving[] = {
    {"Wiggle", true,
     [](fl::World& w) {
       auto* o = MakeElement(w, "Wiggle");
       o->AddComponent<Wiggle>();
       return std::function<std::vector<float>()>([o] { return Of(o->transform().localScale); });
     }},
    {"ArrowWiggle", true,
     [](fl::World& w) {
       auto* o = MakeElement(w, "Arrow");
       o->AddComponent<ArrowWiggle>();
       auto* r = o->GetComponent<fl::RectTransform>();
       return std::function<std::vector<float>()>([r] {
         return std::vector<float>{r->anchoredPosition.x, r->anchoredPosition.y};
       });
     }},
    {"TapTap", true,
     [](fl::World& w) {
       auto* o = MakeElement(w, "Prompt");
       o->AddComponent<TapTap>();
       // Watching one hand is enough, as a blink has to switch it on or off; the reading turns
       // that into 1 or 0.
       GameObject* up = w.CreateObject("Up", &o->transform());
       w.CreateObject("Down", &o->transform());
       return std::function<std::vector<float>()>(
           [up] { return std::vector<float>{up->activeSelf() ? 1.0f : 0.0f}; });
     }},
    {"FingerMover", true,
     [](fl::World& w) {
       auto* o = MakeElement(w, "Finger");
       o->AddComponent<FingerMover>();
       auto* r = o->GetComponent<fl::RectTransform>();
       return std::function<std::vector<float>()>([r] {
         return std::vector<float>{r->anchoredPosition.x, r->anchoredPosition.y};
       });
     }},
    {"AnticipationWiggle", false,
     [](fl::World& w) {
       auto* o = MakeElement(w, "Button");
       o->AddComponent<AnticipationWiggle>();
       // This motion is read as a rotation, unlike its neighbours, which are read through scale,
       // position or visibility.
       return std::function<std::vector<float>()>(
           [o] { return Of(fl::math::EulerAngles(o->transform().rotation())); });
     }},
    {"InfinityMovement", false,
     [](fl::World& w) {
       auto* o = MakeElement(w, "Hint");
       o->AddComponent<InfinityMovement>();
       auto* r = o->GetComponent<fl::RectTransform>();
       return std::function<std::vector<float>()>([r] {
         return std::vector<float>{r->anchoredPosition.x, r->anchoredPosition.y};
       });
     }},
};

// Six motions on two levels give twelve tests, with names such as Wiggle_level10. Running both
// sides of the level 10 to 11 step shows that the pause behaviour does not depend on it.
INSTANTIATE_TEST_SUITE_P(Decor, DecorTimeScaleTest,
                         ::testing::Combine(::testing::ValuesIn(kMoving),
                                            ::testing::Values(10, 11)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_level" +
                                  std::to_string(std::get<1>(info.param));
                         });

// --- shapes of the motions
// ---------------------------------------------------------------------------

TEST_F(DecorTest, TheTapPromptShowsExactlyOneHandAfterEveryFrameEachInTurn) {
  NewWorld(3);
  GameObject* prompt = Element("Prompt");
  prompt->AddComponent<TapTap>();
  GameObject* up = world->CreateObject("Up", &prompt->transform());
  GameObject* down = world->CreateObject("Down", &prompt->transform());
  // The prompt starts with only Up showing, which matches `last = true` below, so the first switch
  // counted is a real one.
  down->SetActive(false);
  int switches = 0;
  bool last = true;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    ASSERT_NE(up->activeSelf(), down->activeSelf()) << "frame " << i;
    switches += up->activeSelf() != last ? 1 : 0;
    last = up->activeSelf();
  }
  // π/20 s per hand: about 12.7 switches in two seconds.
  EXPECT_NEAR(switches, 2 / (3.14159 / 20), 1.5);
}

TEST_F(DecorTest, TheFingerSweepsFromMinus250To300AndTheArrowBobsBy60) {
  NewWorld(3);
  GameObject* finger = Element("Finger");
  // A value other than zero, so that a mover which also wrote y would be caught by the check in
  // the loop.
  finger->GetComponent<fl::RectTransform>()->anchoredPosition.y = -70;
  finger->AddComponent<FingerMover>();
  GameObject* arrow = Element("Arrow");
  arrow->AddComponent<ArrowWiggle>();
  // The extremes start out reversed, so the first frame replaces both ends of each range.
  float lo = 1e9f, hi = -1e9f, arrowLo = 1e9f, arrowHi = -1e9f;
  for (int i = 0; i < 4 * 60; ++i) {
    Frames(1);
    const fl::Vector2 f = finger->GetComponent<fl::RectTransform>()->anchoredPosition;
    EXPECT_EQ(f.y, -70) << "only x moves";
    lo = std::min(lo, f.x);
    hi = std::max(hi, f.x);
    const float y = arrow->GetComponent<fl::RectTransform>()->anchoredPosition.y;
    arrowLo = std::min(arrowLo, y);
    arrowHi = std::max(arrowHi, y);
  }
  // Frames sample the sweep at fixed steps and may miss its exact turning point, so the ends are
  // compared with a margin.
  EXPECT_NEAR(lo, -250, 1);
  EXPECT_NEAR(hi, 300, 1);
  EXPECT_NEAR(arrowLo, -60, 0.5f);
  EXPECT_NEAR(arrowHi, 60, 0.5f);
}

// --- chunks on levels 10 and 11
// --------------------------------------------------------------------

// Records its object's world x scale when it starts up.
class ScaleProbe : public fl::Behaviour {
  FL_TYPE(ScaleProbe, fl::Behaviour)
 public:
  float seen = 0;
  // The world scale includes the parents' scale, so a probe on a child also shows whether the
  // chunk above it was already mirrored at this moment.
  void Awake() override { seen = transform().lossyScale().x; }
  // No field is registered; `seen` is filled by `Awake` alone.
  static void Reflect(fl::TypeBuilder<ScaleProbe>&) {}
};
FL_DEFINE_TYPE(ScaleProbe)

struct ChunkCase {
  int level;
  int minMirrored, maxMirrored;  // of 200 chunks
};

class DecorChunkTest : public DecorTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(DecorChunkTest, ChunksAreMirroredOnlyPastLevel10BeforeAnythingInsideStartsUp) {
  const ChunkCase& c = GetParam();
  NewWorld(c.level);
  // A chunk that starts up itself before its mirror component is listed, a sign that keeps the
  // right way round, and a plain piece.
  GameObject* chunk = world->CreateAsset("Chunk");
  // A width of 2 rather than 1 shows that mirroring flips the sign and keeps the size: a mirror
  // that just wrote -1 would fail the check for 2 or -2.
  chunk->transform().localScale = {2, 1, 1};
  chunk->AddComponent<ScaleProbe>();
  chunk->AddComponent<ChunkInverse>();
  GameObject* sign = world->CreateAsset("Sign", &chunk->transform());
  sign->AddComponent<ReScaler>();
  GameObject* piece = world->CreateAsset("Piece", &chunk->transform());
  piece->AddComponent<ScaleProbe>();
  int mirrored = 0;
  for (int i = 0; i < 200; ++i) {
    // No frame is run after this, so both the mirroring and the probes' start-up have to happen
    // inside `Instantiate`.
    GameObject* copy = world->Instantiate(*chunk);
    const float x = copy->transform().localScale.x;
    ASSERT_TRUE(x == 2 || x == -2);
    mirrored += x < 0 ? 1 : 0;
    EXPECT_EQ(copy->GetComponent<ScaleProbe>()->seen, x) << "mirrored before its start-up";
    fl::Transform& s = *copy->transform().Find("Sign");
    EXPECT_GT(s.lossyScale().x, 0) << "the sign reads the right way round";
    // In a mirrored chunk the sign's own -1 cancels the parent's: -2 x -1 = 2. In an unmirrored
    // one it has to stay at 1, or the sign itself would read backwards.
    EXPECT_EQ(s.localScale.x, x < 0 ? -1 : 1);
    EXPECT_EQ(copy->transform().Find("Piece")->gameObject().GetComponent<ScaleProbe>()->seen, x);
  }
  EXPECT_GE(mirrored, c.minMirrored);
  EXPECT_LE(mirrored, c.maxMirrored);
}

// Level 10 allows no mirrored chunk at all. Level 11 has a range centred on 100 of 200, wide
// enough for a random choice but ruling out one that goes the same way each time.
INSTANTIATE_TEST_SUITE_P(Decor, DecorChunkTest,
                         ::testing::Values(ChunkCase{10, 0, 0}, ChunkCase{11, 70, 130}),
                         [](const auto& info) {
                           return "level" + std::to_string(info.param.level);
                         });

TEST_F(DecorTest, Level10KeepsTheActiveAlternativesAndLevel11KeepsOneAtRandom) {
  for (int level : {10, 11}) {
    NewWorld(level);
    // Counts, for level 11 only, how often A, B and C survive over the 60 groups.
    std::vector<int> kept(3, 0);
    for (int i = 0; i < 60; ++i) {
      GameObject* group = world->CreateObject("Choice");
      const char* names[] = {"A", "B", "C"};
      for (int k = 0; k < 3; ++k)
        world->CreateObject(names[k], &group->transform())->SetActive(k != 1);
      group->AddComponent<DeleteUnused>();
      Frames(1);  // the others go at the end of the frame
      std::vector<std::string> left;
      for (fl::Transform* child : group->transform().children()) {
        left.push_back(child->gameObject().name);
        // Holds on both levels: on level 11 the survivor may be B, which started inactive and so
        // has to be switched on when it is chosen.
        EXPECT_TRUE(child->gameObject().activeSelf()) << level;
      }
      if (level == 10) {
        EXPECT_EQ(left, (std::vector<std::string>{"A", "C"})) << "the inactive one goes";
        continue;
      }
      ASSERT_EQ(left.size(), 1u) << "exactly one kept";
      // The name's letter gives the slot: A is 0, B is 1, C is 2.
      kept[size_t(left[0][0] - 'A')] += 1;
    }
    if (level == 11) {
      for (int k = 0; k < 3; ++k)
        EXPECT_GT(kept[size_t(k)], 5) << "alternative " << k << ", the inactive one too";
    }
  }
}

TEST_F(DecorTest, AMirroredGroupOfAlternativesUnmirrorsItself) {
  NewWorld(11);
  GameObject* chunk = world->CreateObject("Chunk");
  chunk->transform().localScale = {-1, 1, 1};
  GameObject* group = world->CreateObject("Choice", &chunk->transform());
  world->CreateObject("Only", &group->transform());
  group->AddComponent<DeleteUnused>();
  // Checked without running a frame, so the group has to undo its parent's -1 as soon as the
  // component is added.
  EXPECT_GT(group->transform().lossyScale().x, 0);
}

TEST_F(DecorTest, OneVariantOfTheOptionsIsShown) {
  NewWorld(5);
  std::vector<int> shown(3, 0);
  for (int i = 0; i < 60; ++i) {
    GameObject* holder = world->CreateAsset("Holder");
    std::vector<GameObject*> options;
    for (const char* name : {"A", "B", "C"}) {
      options.push_back(world->CreateAsset(name, &holder->transform()));
      // All options start hidden, so the one found active in a copy was switched on by that copy's
      // own start-up.
      options.back()->SetActive(false);
    }
    auto* random = holder->AddComponent<EnableRandom>();
    for (GameObject* o : options)
      random->options.push_back(o);
    // The options list points at the asset's children, yet the active child is looked for in the
    // copy. The test therefore also needs the copied list to refer to the copy's own children.
    GameObject* copy = world->Instantiate(*holder);
    int active = 0;
    for (size_t k = 0; k < 3; ++k)
      if (copy->transform().GetChild(k)->gameObject().activeSelf()) {
        ++active;
        ++shown[k];
      }
    EXPECT_EQ(active, 1);
  }
  for (int k = 0; k < 3; ++k)
    EXPECT_GT(shown[size_t(k)], 5) << k;
}

TEST_F(DecorTest, FansAtTheFinishCheerOutOfStep) {
  // The content comes from a host here; `NewWorld` is not called, so the fixture's own world stays
  // null.
  fl::Host host({gametest::ContentDir()});
  GameObject& fans = host.loader().Asset("templates/fans");
  std::set<float> offsets;
  for (int i = 0; i < 3; ++i) {
    GameObject* copy = fl::Instantiate(fans);
    std::vector<fl::Animator*> animators;
    copy->GetComponentsInChildren(animators);
    ASSERT_EQ(animators.size(), 3u);
    for (fl::Animator* a : animators) {
      const float offset = a->GetFloat("offset");
      EXPECT_GE(offset, 0);
      EXPECT_LE(offset, 1);
      offsets.insert(offset);
    }
  }
  // Three copies of three fans give nine offsets. At least seven have to differ, which tolerates a
  // couple of chance matches but fails if the copies repeat one set of three.
  EXPECT_GT(offsets.size(), 6u) << "each fan starts its cycle somewhere of its own";
}

}  // namespace

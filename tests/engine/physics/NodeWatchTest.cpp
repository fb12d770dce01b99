// The watch that tells physics a node may have moved: every number of every node up the chain
// is seen, bit for bit, and a change of parents reads as a new chain.
#include "engine/physics/NodeWatch.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace fl;

namespace {

// A node two levels below the root, as a level's machines hang under their chunk.
struct Chain {
  Chain() {
    root->localPosition = {1, 2, 3};
    middle->localRotation = glm::normalize(Quaternion(0.9f, 0.1f, 0.3f, -0.2f));
    leaf->localScale = {2, 0.5f, 1};
  }
  Transform& Level(int level) { return level == 0 ? *leaf : level == 1 ? *middle : *root; }

  // Declared before the three pointers because members are initialised in order: each node needs
  // the world, and its parent, to exist already.
  World world;
  Transform* root = &world.CreateObject("Root")->transform();
  Transform* middle = &world.CreateObject("Middle", root)->transform();
  Transform* leaf = &world.CreateObject("Leaf", middle)->transform();
};

// One of the ten numbers of a node's local pose.
float& Number(Transform& t, int i) {
  // Indices 0 to 2 are the position, 3 to 6 the rotation and 7 to 9 the scale, in the order of the
  // names listed in Cases.
  if (i < 3) return t.localPosition[i];
  if (i < 7) return t.localRotation[i - 3];
  return t.localScale[i - 7];
}

struct ChangeCase {
  std::string name;
  std::function<void(Chain&)> change;
  NodeWatch::Change seen;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

// Builds twelve cases for each of the three levels, then five about rewriting and reparenting.
std::vector<ChangeCase> Cases() {
  std::vector<ChangeCase> cases;
  const char* levels[] = {"Leaf", "Middle", "Root"};
  const char* numbers[] = {"PositionX", "PositionY", "PositionZ", "RotationX", "RotationY",
                           "RotationZ", "RotationW", "ScaleX",    "ScaleY",    "ScaleZ"};
  for (int level = 0; level < 3; ++level) {
    for (int i = 0; i < 10; ++i) {
      const std::string at = std::string(levels[level]) + numbers[i];
      cases.push_back({at + "OneUlp",
                       [=](Chain& c) {
                         float& f = Number(c.Level(level), i);
                         // The next float up is the smallest change there can be, so a comparison
                         // with any tolerance would miss it.
                         f = std::nextafter(f, std::numeric_limits<float>::infinity());
                       },
                       NodeWatch::Change::Pose});
    }
    const std::string name = levels[level];
    // -0.0f == 0.0f is true, so where x was zero a comparison by value would see nothing. The bits
    // do differ.
    cases.push_back({name + "ZeroTurnedNegative",
                     [=](Chain& c) { c.Level(level).localRotation.x = -0.0f; },
                     NodeWatch::Change::Pose});
    // NaN is unequal to itself, so a comparison by value would report a change at every look. By
    // bits it is one change and then none.
    cases.push_back({name + "NumberTurnedNaN",
                     [=](Chain& c) { c.Level(level).localPosition.y = std::nanf(""); },
                     NodeWatch::Change::Pose});
  }
  cases.push_back({"SameNumbersWrittenAgain",
                   [](Chain& c) { c.middle->localRotation = Quaternion(c.middle->localRotation); },
                   NodeWatch::Change::None});
  cases.push_back({"LeafMovedUpToTheRoot", [](Chain& c) { c.leaf->SetParent(c.root, false); },
                   NodeWatch::Change::Chain});
  cases.push_back({"MiddleDetached", [](Chain& c) { c.middle->SetParent(nullptr, false); },
                   NodeWatch::Change::Chain});
  // The twin has the same local pose as the old parent, so the numbers up the chain are all equal
  // and only the parent's identity gives the swap away.
  cases.push_back({"SwappedForATwinParent",
                   [](Chain& c) {
                     Transform* twin = &c.world.CreateObject("Twin", c.root)->transform();
                     twin->localRotation = c.middle->localRotation;
                     c.leaf->SetParent(twin, false);
                   },
                   NodeWatch::Change::Chain});
  cases.push_back(
      {"ANewRootAbove",
       [](Chain& c) { c.root->SetParent(&c.world.CreateObject("Above")->transform(), false); },
       NodeWatch::Change::Chain});
  return cases;
}

class NodeWatchChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(NodeWatchChangeTest, SeesTheChangeOnceThenNothing) {
  Chain chain;
  NodeWatch watch;
  EXPECT_EQ(watch.Look(*chain.leaf), NodeWatch::Change::Chain) << "the first look";
  EXPECT_EQ(watch.Look(*chain.leaf), NodeWatch::Change::None);
  // The watch has settled on None by now, so what the next look reports comes from this change
  // alone.
  GetParam().change(chain);
  EXPECT_EQ(watch.Look(*chain.leaf), GetParam().seen);
  EXPECT_EQ(watch.Look(*chain.leaf), NodeWatch::Change::None) << "a NaN kept is no new change";
}

INSTANTIATE_TEST_SUITE_P(Changes, NodeWatchChangeTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// Four levels are still remembered, as the ANewRootAbove case shows with its None at the second
// look. A fifth is too many, and the watch then reports a change each time instead of missing one.
TEST(NodeWatchTest, AChainTooDeepToRememberReadsAsChangedAtEveryLook) {
  Chain chain;
  Transform* below = &chain.world.CreateObject("Below", chain.leaf)->transform();
  below = &chain.world.CreateObject("FurtherBelow", below)->transform();  // five levels
  NodeWatch watch;
  for (int look = 0; look < 3; ++look)
    EXPECT_EQ(watch.Look(*below), NodeWatch::Change::Chain) << "look " << look;
  // The same watch moves to another node. That reads as a new chain once, and the deep chain
  // leaves nothing behind that disturbs it.
  EXPECT_EQ(watch.Look(*chain.leaf), NodeWatch::Change::Chain);
  EXPECT_EQ(watch.Look(*chain.leaf), NodeWatch::Change::None) << "a shallow chain is remembered";
}

}  // namespace

// The topping machines of the content, in the game's own scene: what each kind starts, the
// scoop press and its scoops, the soft-serve rope, the syrup sway, and the colour of the
// machine's particles by level.
#include "engine/fx/ParticleSystem.h"
#include "game/icecream/destroyMe.h"
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

constexpr float kFrame = 1.0f / 60;

class MachineTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    BootContentScene();
  }
  // A machine of the content, far from the column, that has started.
  MachineController& Machine(const std::string& templ) {
    machineObject = Place("templates/" + templ, {60, 0, 40});
    Frames(1);
    auto* m = machineObject->GetComponent<MachineController>();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  fl::Transform& Part(const std::string& path) const {
    fl::Transform* t = machineObject->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  // The scoops of the press in the scene.
  std::vector<fl::GameObject*> Scoops() const {
    std::vector<fl::GameObject*> out;
    for (destroyMe* d : world->FindObjectsOfType<destroyMe>())
      out.push_back(&d->gameObject());
    return out;
  }

  fl::GameObject* machineObject = nullptr;
};

struct KindCase {
  const char* templ;
  size_t drawers;
  bool rope;
  bool scoops;
};
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.templ;
}
class MachineKindTest : public MachineTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(MachineKindTest, EachKindStartsOnlyWhatItIsFor) {
  const KindCase& c = GetParam();
  MachineController& m = Machine(c.templ);
  Frames(60);
  EXPECT_EQ(m.drawers().size(), c.drawers);
  EXPECT_TRUE(m.PS && m.PS->activeSelf()) << "the machine's particles are switched on";
  fl::Transform* holder = machineObject->transform().Find("Holder");
  EXPECT_EQ(holder && holder->childCount() > 0, c.rope);
  EXPECT_EQ(!Scoops().empty(), c.scoops);
  for (const auto& d : m.drawers())
    EXPECT_EQ(d->index(), 0);
}

INSTANTIATE_TEST_SUITE_P(IceCream, MachineKindTest,
                         ::testing::Values(KindCase{"machine_scoop", 0, false, true},
                                           KindCase{"machine_softserve", 1, true, false},
                                           KindCase{"machine_syrup", 1, false, false},
                                           KindCase{"machine_swirl", 2, true, false}),
                         [](const auto& info) { return std::string(info.param.templ); });

TEST_F(MachineTest, AMachineWithoutNozzlesOnlyPressesScoops) {
  machineObject = Place("templates/machine_softserve", {60, 0, 40});
  auto* m = machineObject->GetComponent<MachineController>();
  m->balls = true;
  m->nozzles.clear();
  m->piece = &loader->Asset("templates/pressed_scoop");
  m->spawnPoint = m->movingPart;
  Frames(40);
  EXPECT_TRUE(m->drawers().empty());
  EXPECT_EQ(Part("Holder").childCount(), 0u) << "no rope";
  EXPECT_FALSE(Scoops().empty());
}

TEST_F(MachineTest, TheHeadPressesAScoopOutEverySecondAndLetsItFall) {
  MachineController& m = Machine("machine_scoop");
  fl::Transform& head = Part("Lane/Head");
  fl::Transform& seat = Part("Lane/Head/SpawnPoint");
  // One frame in: a scoop is growing under the head, which has begun to come down.
  ASSERT_EQ(Scoops().size(), 1u);
  fl::Ref<fl::GameObject> first = Scoops()[0];
  EXPECT_NEAR(m.phase(), 2 * kFrame, 1e-5);
  EXPECT_NEAR(first->transform().localScale.x, 0.6f * m.phase(), 1e-5);
  EXPECT_NEAR(head.localPosition.y, fl::math::SmoothStep(3.1f, 2.8f, m.phase()), 1e-5);

  float lowest = 10;
  int released = -1;
  for (int f = 1; f <= 60; ++f) {
    Frames(1);
    lowest = std::min(lowest, head.localPosition.y);
    if (released < 0 && m.direction() < 0) released = f;
    EXPECT_NEAR(head.localPosition.y, fl::math::SmoothStep(3.1f, 2.8f, m.phase()), 1e-5);
  }
  EXPECT_NEAR(lowest, 2.8f, 1e-4) << "down to the second height of the range";
  EXPECT_EQ(released, 29) << "the press turns after half a second";
  EXPECT_EQ(first->transform().localScale, fl::Vector3(0.6f)) << "released at full size";
  EXPECT_EQ(Scoops().size(), 2u) << "the next scoop grows as the head comes down again";
  // It falls at 5 units a second from where it was pressed out.
  const float y = first->transform().position().y;
  Frames(6);
  EXPECT_NEAR(y - first->transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(first->transform().position().y, seat.position().y);
}

TEST_F(MachineTest, AScoopNoUnitCatchesIsGoneThreeSecondsLater) {
  Machine("machine_scoop");
  fl::Ref<fl::GameObject> first = Scoops().at(0);
  Frames(178);  // 2.98 s after it was pressed out
  EXPECT_TRUE(first);
  Frames(3);
  EXPECT_FALSE(first);
}

TEST_F(MachineTest, AUnitThatCatchesTheGrowingScoopKeepsItAsItWas) {
  MachineController& m = Machine("machine_scoop");
  const fl::Vector3 under = Part("Lane/Head/SpawnPoint").position();
  fl::GameObject* u = Place("templates/unit", {under.x, 0.5f, under.z});
  UnitOf(u).activated = true;
  SceneController::levelActive = true;
  fl::Transform* caught = nullptr;
  for (int f = 0; f < 30 && !caught; ++f) {
    Frames(1);
    if (UnitOf(u).ball) caught = UnitOf(u).ball.get();
  }
  ASSERT_NE(caught, nullptr) << "the unit under the press catches the scoop as it falls";
  EXPECT_GT(m.direction(), 0) << "caught while it was still growing";
  const fl::Vector3 scale = caught->lossyScale();
  Frames(240);
  ASSERT_NE(UnitOf(u).ball, nullptr) << "a caught scoop stays, its timer gone";
  EXPECT_EQ(caught->parent(), &u->transform());
  EXPECT_NEAR(glm::distance(caught->lossyScale(), scale), 0, 1e-5) << "the press let go of it";
}

struct TintCase {
  const char* templ;
  int level;
  bool fromScoops;  // colors1, else colors2
  int index;
};
void PrintTo(const TintCase& c, std::ostream* os) {
  *os << c.templ << " on level " << c.level;
}
class MachineTintTest : public MachineTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(MachineTintTest, TheParticlesTakeTheFlavourOfTheLevel) {
  const TintCase& c = GetParam();
  SceneController::level = c.level;
  MachineController& m = Machine(c.templ);
  const auto& table = c.fromScoops ? scene->colors1 : scene->colors2;
  ASSERT_GE(table.size(), 2u);
  const fl::Color want = table[size_t(c.index)];
  const fl::Color got = m.PS->GetComponent<fl::ParticleSystem>()->startColor;
  EXPECT_EQ(got, want);
  EXPECT_NE(table[0], table[1]) << "the two flavours differ";
}

INSTANTIATE_TEST_SUITE_P(IceCream, MachineTintTest,
                         ::testing::Values(TintCase{"machine_scoop", 3, true, 1},
                                           TintCase{"machine_scoop", 4, true, 0},
                                           TintCase{"machine_softserve", 3, false, 1},
                                           TintCase{"machine_swirl", 2, false, 0}),
                         [](const auto& info) {
                           return std::string(info.param.templ) + "_level" +
                                  std::to_string(info.param.level);
                         });

// --- the rope and the sways --------------------------------------------------------------------

TEST_F(MachineTest, TheRopeGrowsASegmentEveryPointEightSecondsEachMirroringTheLast) {
  MachineController& m = Machine("machine_softserve");
  fl::Transform& holder = Part("Holder");
  fl::Transform& head = Part("Lane/HeadMount/Head");
  const fl::Vector3 nozzle = Part("Lane/HeadMount/Head/Nozzle0").position();
  float leftmost = 0, rightmost = -1;
  const float k = m.direction();
  for (int f = 0; f < 120; ++f) {
    Frames(1);
    leftmost = std::min(leftmost, head.localPosition.x);
    rightmost = std::max(rightmost, head.localPosition.x);
  }
  // 121 frames of sinking at 2 units a second.
  EXPECT_NEAR(holder.localPosition.y, -2 * 121 * kFrame, 1e-3);
  ASSERT_EQ(holder.childCount(), 3u) << "one at the start, one each time the holder sank 1.6";
  for (size_t s = 1; s < holder.childCount(); ++s) {
    const fl::Transform& before = *holder.GetChild(s - 1);
    const fl::Transform& seg = *holder.GetChild(s);
    EXPECT_FLOAT_EQ(seg.localScale.x, -before.localScale.x) << "segment " << s;
    EXPECT_NEAR(seg.position().y - before.position().y, 1.6f, 0.04f) << "segment " << s;
  }
  EXPECT_NEAR(holder.GetChild(0)->position().y, nozzle.y - 2 * 121 * kFrame, 1e-3);
  EXPECT_EQ(m.direction(), k) << "flipped twice";
  // The head traces the curve either side of its rest, a quarter to the left.
  const fl::SplineComputer& curve =
      *fl::GameObject::Find("SoftServeCurve")->GetComponent<fl::SplineComputer>();
  float reach = 0;
  for (const auto& p : curve.points())
    reach = std::max(reach, std::abs(p.position.x));
  ASSERT_GT(reach, 0.05f);
  EXPECT_NEAR(leftmost, -0.25f - reach, 0.02f);
  EXPECT_NEAR(rightmost, -0.25f + reach, 0.02f);
}

TEST_F(MachineTest, SyrupNozzlesSwayFromSideToSide) {
  MachineController& m = Machine("machine_syrup");
  fl::Transform& nozzle = Part("Lane/Bar/Nozzle0");
  fl::Transform& head = Part("Lane/HeadMount/Head");
  Frames(29);
  const float angle = 5 * 30 * kFrame;
  EXPECT_NEAR(nozzle.localPosition.x, m.a * std::sin(angle + m.b / m.c), 1e-4);
  EXPECT_NEAR(head.localPosition.x, 0.25f * std::sin(angle) - 0.25f, 1e-4);
  EXPECT_NEAR(m.PS->transform().localPosition.x, -0.25f * std::sin(angle + m.d), 1e-4);
}

}  // namespace
}  // namespace columntest

// A soldier in the final battle: entering it, health and damage from gear, targets, the
// tap-scaled cadences of blows and shots, engaging and breaking off, the boss's knock-downs and
// getting up, and death by an enemy's blow.
#include "game/combat/CombatRules.h"
#include "tests/game/combat/CombatFixture.h"

namespace combattest {
namespace {

class SoldierBattleTest : public CombatTest {};

struct EntryCase {
  const char* name;
  int sword, shield, head, body, bow;  // bow < 0: a swordsman
  int health, damage;
  float mass;
};
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}
class SoldierEntryTest : public SoldierBattleTest,
                         public ::testing::WithParamInterface<EntryCase> {};

TEST_P(SoldierEntryTest, HealthDamageAndMassComeFromTheGear) {
  const EntryCase& c = GetParam();
  Pin(Enemy({30, 0, 10}));
  SoldierController* s = Recruit({30, 0, 0});
  s->swordLvl = c.sword;
  s->shieldLvl = c.shield;
  s->headLvl = c.head;
  s->bodyLvl = c.body;
  if (c.bow >= 0) {
    Enter(s, Touch("Bow", Layers().bowPickup));
    s->bowLvl = c.bow;
  }
  Enter(s, Zone());
  EXPECT_EQ(s->health, c.health);
  EXPECT_EQ(s->damage, c.damage);
  EXPECT_EQ(Body(s).mass, c.mass);
}

INSTANTIATE_TEST_SUITE_P(Combat, SoldierEntryTest,
                         ::testing::Values(EntryCase{"recruit", 0, 0, 0, 0, -1, 100, 10, 10},
                                           EntryCase{"veteran", 2, 1, 1, 0, -1, 110, 20, 10},
                                           EntryCase{"armoured", 3, 3, 3, 1, -1, 140, 25, 10},
                                           EntryCase{"archer", 0, 0, 0, 0, 1, 100, 10, 5},
                                           EntryCase{"longbow", 1, 2, 1, 0, 2, 115, 15, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldierBattleTest, TheEndingZoneTakesTheSoldierOutOfTheColumnIntoTheBattle) {
  EnemyController* enemy = Enemy({0, 0, 40});
  Pin(enemy);
  SoldierController* s = Soldier({0, 0, 30});
  crowd->AddSoldier(&s->gameObject());
  Frames(1);
  ASSERT_FALSE(Ending::isActive);
  Enter(s, Zone());
  EXPECT_FALSE(InColumn(&s->gameObject())) << "it left the column alive";
  EXPECT_EQ(
      std::count(crowd->battleSoldiers.begin(), crowd->battleSoldiers.end(), &s->gameObject()), 1);
  EXPECT_EQ(s->gameObject().layer, Layers().battleSoldier);
  EXPECT_FALSE(Body(s).isKinematic);
  EXPECT_TRUE(s->battleMode);
  EXPECT_TRUE(Ending::isActive) << "the first soldier in starts the battle";
  EXPECT_TRUE(enemy->isActive);
  EXPECT_EQ(s->target, &enemy->gameObject());
  // Pushed towards a point within two units of the target, level.
  const Vector3 rnd = s->approachOffset();
  EXPECT_EQ(rnd.y, 0);
  EXPECT_LE(glm::length(rnd), 1.0f + 1e-5f);
  const Vector3 aim = enemy->transform().position() + rnd * 2.0f - s->transform().position();
  const Vector3 v = Body(s).velocity;
  EXPECT_NEAR(glm::length(v), 5 * glm::length(Vector3(aim.x, 0, aim.z)) / glm::length(aim), 1e-3f);
  EXPECT_GT(glm::dot(v, aim), 0);
  // The zone again changes nothing: it is no longer on the column's layer.
  Enter(s, Zone());
  EXPECT_EQ(
      std::count(crowd->battleSoldiers.begin(), crowd->battleSoldiers.end(), &s->gameObject()), 1);
}

TEST_F(SoldierBattleTest, WithoutAnOpponentASoldierInTheZoneStaysWhereItCameIn) {
  SoldierController* s = Fighter({30, 0, 0});
  EXPECT_EQ(s->target, nullptr);
  EXPECT_EQ(Body(s).velocity, Vector3(0));
  const Vector3 at = s->transform().position();
  Frames(10);
  EXPECT_EQ(State(s), "Idle");
  EXPECT_EQ(s->transform().position(), at);
}

// --- targets -------------------------------------------------------------------------------------

TEST_F(SoldierBattleTest, TheBossIsTheTargetEvenWithEnemiesCloser) {
  Pin(Enemy({30, 0, 1}));
  BossController* boss = Boss({30, 0, 20});
  Pin(boss);
  SoldierController* s = Fighter({30, 0, 0});
  EXPECT_EQ(s->target, &boss->gameObject());
}

TEST_F(SoldierBattleTest, TheNearestEnemyStandingInTheBandIsChosenAndTheFirstFoundWinsATie) {
  EnemyController* raised = Enemy({30, 1.5f, 2});  // on a raised part
  EnemyController* first = Enemy({27, 0, 4});
  EnemyController* tie = Enemy({33, 0, 4});
  for (EnemyController* e : {raised, first, tie})
    Pin(e);
  SoldierController* s = Fighter({30, 0, 0});
  EXPECT_EQ(s->target, &first->gameObject());
}

TEST_F(SoldierBattleTest, ATargetIsKeptWhileValidThoughAnotherComesNearer) {
  EnemyController* far = Enemy({30, 0, 8});
  Pin(far);
  SoldierController* s = Fighter({30, 0, 0});
  ASSERT_EQ(s->target, &far->gameObject());
  Pin(Enemy({30.5f, 0, 2}));
  s->FindTarget();
  EXPECT_EQ(s->target, &far->gameObject());
  far->gameObject().layer = Layers().knockedDown;  // not a valid target any more
  s->FindTarget();
  EXPECT_NE(s->target, &far->gameObject());
}

TEST_F(SoldierBattleTest, TheBossesKillerIdlesAtOnceAndThenTurnsToTheEnemiesLeft) {
  EnemyController* enemy = Enemy({36, 0, 3});
  Pin(enemy);
  BossController* boss = Boss({30, 0, 0.86f});
  Pin(boss);
  boss->health = 10;
  const fl::GameObject& body = boss->gameObject();  // the behaviour goes when the boss dies
  SoldierController* s = Fighter({30, 0, 0}, /*sword=*/1);
  Frames(1);  // it engages the boss within reach and its first blow kills it
  ASSERT_EQ(body.layer, Layers().dead);
  // Its search finds the dead boss still in the scene (its behaviour goes at the frame's end).
  EXPECT_EQ(s->target, nullptr);
  EXPECT_EQ(Triggered(s, "Idle"), std::vector<int>{frame()});
  Frames(2);
  EXPECT_EQ(s->target, &enemy->gameObject()) << "the scene holds no boss any more";
  EXPECT_EQ(State(s), "Run");
}

// --- cadences ------------------------------------------------------------------------------------

struct FramesCase {
  float base;
  float quotient;  // base / (time scale + 0.01), exactly
  int frames;
};

TEST(CombatRulesTest, CadencesRoundToTheNearestFrameHalvesToEven) {
  // Time scales that put the quotient exactly on a half.
  auto scaleFor = [](float base, float quotient) {
    float ts = base / quotient - 0.01f;
    for (int i = 0; i < 64 && base / (ts + 0.01f) != quotient; ++i)
      ts = std::nextafter(ts, base / (ts + 0.01f) > quotient ? 10.0f : 0.0f);
    return ts;
  };
  const FramesCase cases[] = {{60, 59.405941f, 59}, {60, 29.850746f, 30}, {90, 89.108910f, 89},
                              {90, 44.776119f, 45}, {60, 48.5f, 48},      {60, 47.5f, 48},
                              {90, 60.5f, 60},      {90, 61.5f, 62}};
  for (const FramesCase& c : cases) {
    const float ts = scaleFor(c.base, c.quotient);
    ASSERT_NEAR(c.base / (ts + 0.01f), c.quotient, 1e-4f);
    EXPECT_EQ(CombatRules::FramesAt(c.base, ts), c.frames) << c.base << " / " << c.quotient;
  }
  EXPECT_EQ(CombatRules::FramesAt(60, 1), 59);
  EXPECT_EQ(CombatRules::FramesAt(60, 2), 30);
  EXPECT_EQ(CombatRules::FramesAt(90, 1), 89);
  EXPECT_EQ(CombatRules::FramesAt(90, 2), 45);
}

class SoldierCadenceTest : public SoldierBattleTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool tapping() const { return GetParam(); }
  void SetUp() override {
    SoldierBattleTest::SetUp();
    if (tapping()) KeepTapping(20);
  }
};

TEST_P(SoldierCadenceTest, ASwordsmanStrikesEvery59FramesOrEvery30AtDoubleSpeed) {
  EnemyController* dummy = Enemy({30, 0, 0.85f});
  Pin(dummy);
  dummy->health = 10000;
  SoldierController* s = Fighter({30, 0, 0});
  Frames(200);
  ASSERT_TRUE(s->isFighting);
  const std::vector<int> blows = Triggered(s, "Attack");
  ASSERT_GE(blows.size(), 4u);
  const int expected = tapping() ? 30 : 59;
  const std::vector<int> gaps = Gaps(blows);
  // With taps the game reaches double speed within a few frames; the later blows are at pace.
  for (size_t i = tapping() ? 1 : 0; i < gaps.size(); ++i)
    EXPECT_EQ(gaps[i], expected) << "blow " << i + 1;
  EXPECT_EQ(dummy->health, 10000 - 10 * int(blows.size())) << "each blow lands its damage";
}

TEST_P(SoldierCadenceTest, AnArcherShootsEvery89FramesOrEvery45AtDoubleSpeed) {
  EnemyController* dummy = Enemy({30, 0, 4});
  Pin(dummy);
  dummy->health = 10000;
  SoldierController* s = Recruit({30, 0, 0});
  Enter(s, Touch("Bow", Layers().bowPickup));
  s->isActive = true;
  Enter(s, Zone());
  Frames(400);
  const std::vector<int> shots = Triggered(s, "Shoot");
  ASSERT_GE(shots.size(), 4u);
  const std::vector<int> gaps = Gaps(shots);
  const int expected = tapping() ? 45 : 89;
  for (size_t i = 1; i < gaps.size(); ++i)
    EXPECT_EQ(gaps[i], expected) << "shot " << i + 1;
  EXPECT_LT(dummy->health, 10000) << "its arrows hit";
}

INSTANTIATE_TEST_SUITE_P(Combat, SoldierCadenceTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "tapping" : "untouched"; });

// --- engaging and breaking off -------------------------------------------------------------------

TEST_F(SoldierBattleTest, ASwordsmanEngagesUnder0Point9AndBreaksOffOnlyBeyond1) {
  EnemyController* enemy = Enemy({30, 0, 3});
  Pin(enemy);
  // Without the enemy's reach only the distance makes the soldier engage.
  std::vector<fl::CapsuleCollider*> shapes;
  enemy->gameObject().GetComponents(shapes);
  for (fl::CapsuleCollider* c : shapes)
    if (c->isTrigger) c->SetEnabled(false);
  SoldierController* s = Fighter({30, 0, 0});
  int engagedAt = -1;
  for (int i = 0; i < 200 && engagedAt < 0; ++i) {
    Frames(1);
    if (s->isFighting) engagedAt = i;
  }
  ASSERT_GE(engagedAt, 0);
  EXPECT_LT(glm::distance(s->transform().position(), enemy->transform().position()), 0.9f);
  EXPECT_EQ(Body(s).mass, 1);
  // Moved to 0.95 it fights on; beyond 1 it runs after the enemy again.
  s->transform().SetPosition(enemy->transform().position() - Vector3(0, 0, 0.95f));
  Frames(1);
  EXPECT_TRUE(s->isFighting);
  s->transform().SetPosition(enemy->transform().position() - Vector3(0, 0, 1.3f));
  Frames(1);
  EXPECT_FALSE(s->isFighting);
  EXPECT_EQ(Body(s).mass, 10);
  EXPECT_EQ(Triggered(s, "Run").back(), frame());
}

TEST_F(SoldierBattleTest, AnArcherStartsShooting0Point33SecondsWithin5AndStopsBeyond5Point5) {
  EnemyController* enemy = Enemy({30, 0, 4.5f});
  Pin(enemy);
  SoldierController* s = Recruit({30, 0, 0});
  Enter(s, Touch("Bow", Layers().bowPickup));
  s->isActive = true;
  Enter(s, Zone());
  Frames(2);
  EXPECT_TRUE(s->aboutToShoot());
  EXPECT_FALSE(s->isFighting);
  Frames(18);  // 20 frames: 0.33 s
  EXPECT_FALSE(s->isFighting);
  Frames(2);
  EXPECT_TRUE(s->isFighting);
  EXPECT_EQ(Body(s).mass, 1);
  ASSERT_EQ(Triggered(s, "Shoot").size(), 1u);

  s->transform().SetPosition(enemy->transform().position() - Vector3(0, 0, 5.2f));
  Frames(1);
  EXPECT_TRUE(s->isFighting) << "between 5 and 5.5 it keeps shooting";
  s->transform().SetPosition(enemy->transform().position() - Vector3(0, 0, 6));
  Frames(1);
  EXPECT_FALSE(s->isFighting);
  EXPECT_EQ(Body(s).mass, 5);
}

TEST_F(SoldierBattleTest, AKillingBlowTurnsTheKillerToItsNextTargetAtOnce) {
  EnemyController* victim = Enemy({30, 0, 0.85f});
  EnemyController* next = Enemy({34, 0, 3});
  Pin(victim);
  Pin(next);
  victim->health = 10;
  const fl::Ref<fl::GameObject> killed = &victim->gameObject();
  SoldierController* s = Fighter({30, 0, 0});
  Frames(1);
  EXPECT_EQ(killed, nullptr) << "its first blow killed it";
  EXPECT_EQ(s->target, &next->gameObject());
  EXPECT_FALSE(s->isFighting);
  EXPECT_EQ(Triggered(s, "Run").back(), frame());
}

// --- the boss's strikes --------------------------------------------------------------------------

class SoldierStrikeTest : public SoldierBattleTest {
 protected:
  void SetUp() override {
    SoldierBattleTest::SetUp();
    Ground({20, 0, 0}, {60, 0.2f, 60});
    boss = Boss({60, 0, 0});  // far off; its weapon is handed to the soldier directly
    Pin(boss);
    weapon = boss->weapon.get();
    weapon->layer = Layers().bossStrike;
  }
  BossController* boss = nullptr;
  fl::GameObject* weapon = nullptr;
};

TEST_F(SoldierStrikeTest, AStrikeItSurvivesFlingsTheSoldierDownAndItGetsUpAfterLanding) {
  SoldierController* s = Fighter({20, 0, 0}, 0, 1, 1);
  ASSERT_EQ(s->health, 110);
  Enter(s, &weapon->transform().gameObject());
  EXPECT_EQ(s->health, 20);
  EXPECT_EQ(s->gameObject().layer, Layers().knockedDown);
  EXPECT_FALSE(s->isActive);
  EXPECT_TRUE(Body(s).useGravity);
  EXPECT_GT(Body(s).velocity.y, 5) << "flung upwards";
  EXPECT_LT(Body(s).velocity.x, 0) << "away from the weapon";
  EXPECT_EQ(Triggered(s, "Death").size(), 0u);
  Frames(1);
  EXPECT_EQ(Triggered(s, "Death").size(), 1u);
  // A second strike while it is down does nothing.
  Enter(s, weapon);
  EXPECT_EQ(s->health, 20);

  int landedAt = -1, upAt = -1;
  const fl::Ref<SoldierController> alive = s;
  for (int i = 0; i < 400 && upAt < 0 && alive; ++i) {
    Frames(1);
    if (!alive) break;
    if (landedAt < 0 && Body(s).constraints & fl::RigidbodyConstraints::FreezePositionY)
      landedAt = frame();
    if (s->gameObject().layer == Layers().battleSoldier) upAt = frame();
  }
  ASSERT_NE(alive, nullptr);
  ASSERT_GT(landedAt, 0) << "it came down on the ground";
  ASSERT_GT(upAt, 0);
  EXPECT_NEAR(upAt - landedAt, 30, 1) << "half a second after landing";
  EXPECT_EQ(Logged("gettingUp"), 1);
  EXPECT_FALSE(Body(s).useGravity);
  EXPECT_EQ(Body(s).mass, 10);
  EXPECT_EQ(Triggered(s, "Up").back(), upAt);
  // The getting-up animation ends with GetUp: the soldier fights on.
  Frames(70);
  EXPECT_TRUE(s->isActive);
  EXPECT_EQ(s->target, &boss->gameObject());
}

TEST_F(SoldierStrikeTest, AStrikeThatLeavesNoHealthKills) {
  SoldierController* s = Fighter({20, 0, 0});
  s->health = 90;
  const fl::Ref<fl::GameObject> self = &s->gameObject();
  Enter(s, weapon);
  EXPECT_EQ(self->layer, Layers().dead);
  EXPECT_FALSE(Contains(crowd->battleSoldiers, self.get()));
  Frames(1);
  EXPECT_EQ(self, nullptr);
}

TEST_F(SoldierStrikeTest, AWeaponAtRestOrWithoutItsBossDoesNothing) {
  SoldierController* s = Fighter({20, 0, 0});
  fl::GameObject* stray = Touch("Blade", Layers().bossStrike);  // no boss above it
  Enter(s, stray);
  EXPECT_EQ(s->health, 100);
  EXPECT_EQ(s->gameObject().layer, Layers().battleSoldier);
}

TEST_F(SoldierBattleTest, AnEnemysKillingBlowTakesTheSoldierOutOfTheBattle) {
  SoldierController* s = Fighter({30, 0, 0});
  const fl::Ref<fl::GameObject> self = &s->gameObject();
  s->Death();
  EXPECT_EQ(self->layer, Layers().dead);
  EXPECT_FALSE(Contains(crowd->battleSoldiers, self.get()));
  EXPECT_FALSE(s->isActive);
  Frames(1);
  EXPECT_EQ(self, nullptr);
}

}  // namespace
}  // namespace combattest

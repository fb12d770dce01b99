// Arrows: the scripted arc to half a unit above the target, the release to free flight, hits on
// the target or another opponent, the shooter's retargeting, and sticking in the ground.
#include "tests/game/combat/CombatFixture.h"

namespace combattest {
namespace {

class ArrowTest : public CombatTest {
 protected:
  // An enemy that stands still and that arrows pass through (unless handed a contact).
  EnemyController* Dummy(Vector3 at) {
    EnemyController* e = Enemy(at);
    Pin(e);
    std::vector<fl::Collider*> shapes;
    e->gameObject().GetComponents(shapes);
    for (fl::Collider* c : shapes)
      c->SetEnabled(false);
    return e;
  }
  // An arrow of the content's template as a shooter's Shoot leaves it: target, damage and
  // shooter set before its start-up.
  Arrow* Shot(Vector3 at, fl::GameObject* target, SoldierController* shooter = nullptr,
              int damage = 10) {
    fl::GameObject* o = Place("templates/arrow", at);
    auto* arrow = o->GetComponent<Arrow>();
    arrow->target = target;
    arrow->damage = damage;
    arrow->SC = shooter;
    Frames(1);
    return arrow;
  }
  static void Hit(Arrow* a, fl::Component* c) {
    a->OnTriggerEnter(*c->GetComponent<fl::Collider>());
  }
};

TEST_F(ArrowTest, ItFliesTheArcToHalfAUnitAboveItsTargetInHalfASecond) {
  EnemyController* target = Dummy({30, 0, 5});
  const Vector3 start(30, 1, 0);
  Arrow* a = Shot(start, &target->gameObject());
  const Vector3 end = target->transform().position() + Vector3(0, 0.5f, 0) + a->endOffset();
  // Frame 1 was its start-up and first step; at frame 15 it is half way, on top of the curve.
  Frames(14);
  EXPECT_NEAR(a->progress(), 0.5f, 1e-4f);
  const Vector3 mid = fl::math::Lerp(start, end, 0.5f) + Vector3(0, a->AC.Evaluate(0.5f), 0);
  EXPECT_NEAR(glm::distance(a->transform().position(), mid), 0, 1e-3f);
  EXPECT_LT(glm::dot(a->transform().up(), Vector3(0, 0, 1)), -0.9f) << "its tip leads";
  Frames(15);
  EXPECT_NEAR(a->progress(), 1, 1e-4f);
  EXPECT_NEAR(glm::distance(a->transform().position(), end), 0, 1e-3f);
  EXPECT_TRUE(a->released()) << "the arc is over: physics takes it on";
  EXPECT_FALSE(Body(a).isKinematic);
}

TEST_F(ArrowTest, AtDoubleSpeedTheArcTakesAQuarterOfARealSecond) {
  EnemyController* target = Dummy({30, 0, 5});
  KeepTapping(20);
  // A battle soldier keeps the tempo going; it stands far off.
  Pin(Fighter({60, 0, 0}));
  Frames(40);
  ASSERT_NEAR(fl::Time::timeScale, 2, 1e-3f);
  Arrow* a = Shot({30, 1, 0}, &target->gameObject());
  Frames(13);
  EXPECT_LT(a->progress(), 1);
  Frames(1);
  EXPECT_NEAR(a->progress(), 1, 1e-3f) << "15 frames of 1/60 s";
}

TEST_F(ArrowTest, TheEndPointIsNeverBelowTheAimPoint) {
  EnemyController* target = Dummy({30, 0, 5});
  for (int i = 0; i < 40; ++i) {
    Arrow* a = Shot({30, 1, 0}, &target->gameObject());
    EXPECT_GE(a->endOffset().y, 0);
    EXPECT_LE(glm::length(a->endOffset()), 1.0f + 1e-5f);
  }
}

TEST_F(ArrowTest, WhenItsTargetDiesMidFlightItFliesOnFreeAndFalls) {
  EnemyController* target = Dummy({30, 0, 5});
  Arrow* a = Shot({30, 1, 0}, &target->gameObject());
  Frames(9);
  const Vector3 before = a->transform().position();
  Frames(1);
  const Vector3 step = a->transform().position() - before;
  target->Death();
  Frames(2);  // the target is gone at the end of the frame; the next one releases the arrow
  ASSERT_TRUE(a->released());
  EXPECT_NEAR(glm::length(Body(a).velocity), glm::length(step) * 60, glm::length(step) * 60 * 0.1f)
      << "the speed of its last frames of arc";
  const fl::Ref<Arrow> alive = a;
  const float y = a->transform().position().y;
  Frames(30);
  EXPECT_LT(a->transform().position().y, y - 0.5f) << "it drops under gravity";
  Frames(160);
  EXPECT_EQ(alive, nullptr) << "gone three seconds after its release";
}

TEST_F(ArrowTest, ShotWithoutATargetItDropsFromTheBowAtOnce) {
  SoldierController* shooter = Fighter({60, 0, 0});
  Pin(shooter);
  Arrow* a = Shot({30, 1, 0}, nullptr, shooter);
  EXPECT_TRUE(a->released());
  EXPECT_EQ(Body(a).velocity, Vector3(0));
  Frames(20);
  EXPECT_LT(a->transform().position().y, 1);
}

TEST_F(ArrowTest, KillingItsTargetTurnsTheShooterToTheNextOne) {
  SoldierController* shooter = Fighter({30, 0, -10});
  Pin(shooter);
  EnemyController* target = Dummy({30, 0, 0});
  EnemyController* next = Dummy({34, 0, 0});
  target->health = 10;
  Arrow* a = Shot({30, 1, -5}, &target->gameObject(), shooter, 10);
  const fl::Ref<fl::GameObject> arrow = &a->gameObject();
  shooter->target = &target->gameObject();
  shooter->isFighting = true;  // shooting at it
  Hit(a, target);
  EXPECT_EQ(target->gameObject().layer, Layers().dead);
  EXPECT_FALSE(shooter->isFighting);
  EXPECT_EQ(shooter->target, &next->gameObject());
  Frames(1);
  EXPECT_EQ(arrow, nullptr);
}

TEST_F(ArrowTest, AnotherEnemyOnTheWayTakesTheHitWithoutRetargetingTheShooter) {
  SoldierController* shooter = Fighter({30, 0, -10});
  Pin(shooter);
  EnemyController* target = Dummy({30, 0, 4});
  EnemyController* inTheWay = Dummy({30, 0, 2});
  inTheWay->health = 10;
  const int targetHealth = target->health;
  Arrow* a = Shot({30, 1, 0}, &target->gameObject(), shooter, 10);
  shooter->target = &target->gameObject();
  shooter->isFighting = true;  // shooting at it
  Hit(a, inTheWay);
  Hit(a, target);  // a second contact in the same frame: the arrow is spent
  EXPECT_EQ(inTheWay->gameObject().layer, Layers().dead);
  EXPECT_EQ(target->health, targetHealth);
  EXPECT_TRUE(shooter->isFighting);
  EXPECT_EQ(shooter->target, &target->gameObject());
  EXPECT_EQ(a->target, nullptr);
}

TEST_F(ArrowTest, ASoldierInTheWayDoesNotStopIt) {
  EnemyController* target = Dummy({30, 0, 5});
  SoldierController* friendly = Fighter({40, 0, 0});
  Pin(friendly);
  Arrow* a = Shot({30, 1, 0}, &target->gameObject());
  Hit(a, friendly);
  EXPECT_FALSE(a->gameObject().destroyPending());
  EXPECT_EQ(friendly->health, 100);
  Frames(5);
  EXPECT_GT(a->progress(), 0.1f);
}

TEST_F(ArrowTest, InTheGroundItStaysStuckWithoutBodyOrFlight) {
  EnemyController* target = Dummy({30, 0, 5});
  Arrow* a = Shot({30, 1, 0}, &target->gameObject());
  fl::GameObject& o = a->gameObject();
  Frames(3);
  const fl::GameObject* floor = Ground({30, 0, 0}, {1, 0.2f, 1});
  a->OnTriggerEnter(*floor->GetComponent<fl::Collider>());
  Frames(1);
  EXPECT_EQ(o.GetComponent<Arrow>(), nullptr);
  EXPECT_EQ(o.GetComponent<fl::Rigidbody>(), nullptr);
  const Vector3 at = o.transform().position();
  Frames(30);
  EXPECT_EQ(o.transform().position(), at);
}

}  // namespace
}  // namespace combattest

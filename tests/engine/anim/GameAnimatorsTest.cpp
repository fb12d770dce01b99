// The game's own animators (content/animators) on the sample look: the states behind the
// triggers the soldiers, enemies and the boss send, and the events they call back, when.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/content/ContentLoader.h"

using namespace fl;

namespace {

// Takes every event the game's animators call and notes it with the frame.
class Combatant : public Behaviour {
  FL_TYPE(Combatant, Behaviour)
 public:
  std::vector<std::pair<std::string, int>> calls;
  void StartRunning() { Note("StartRunning"); }
  void Shoot() { Note("Shoot"); }
  void GetUp() { Note("GetUp"); }
  void Attack() { Note("Attack"); }
  void FinishedAttack() { Note("FinishedAttack"); }
  static void Reflect(TypeBuilder<Combatant>& t) {
    t.Operation("StartRunning", &Combatant::StartRunning)
        .Operation("Shoot", &Combatant::Shoot)
        .Operation("GetUp", &Combatant::GetUp)
        .Operation("Attack", &Combatant::Attack)
        .Operation("FinishedAttack", &Combatant::FinishedAttack);
  }

 private:
  void Note(const char* what) { calls.emplace_back(what, Time::frameCount); }
};
FL_DEFINE_TYPE(Combatant)

using Calls = std::vector<std::pair<std::string, int>>;

class GameAnimatorsTest : public ::testing::Test {
 protected:
  GameAnimatorsTest() : loader(world, std::getenv("FROSTLINE_CONTENT")) {}

  void Make(const std::string& controller) {
    GameObject* root = world.CreateObject("Figure");
    combatant = root->AddComponent<Combatant>();
    animator = root->AddComponent<Animator>();
    animator->controller = world.AddSystem<AnimatorLibrary>().Controller(
        controller, [&](const std::string& file) { return &loader.File(file); });
    world.Instantiate(loader.Asset("templates/visual_soldier"), &root->transform());
  }
  // Steps until frame `frame` (60 a second).
  void StepTo(int frame) {
    while (Time::frameCount < frame)
      world.Step();
  }

  World world;
  ContentLoader loader;
  Combatant* combatant = nullptr;
  Animator* animator = nullptr;
};

TEST_F(GameAnimatorsTest, SoldierStartsRunningShootsAndGetsUp) {
  Make("animators/soldier");
  StepTo(10);
  EXPECT_EQ(combatant->calls, (Calls{{"StartRunning", 1}}));
  EXPECT_EQ(animator->currentStateName(), "Idle");
  animator->SetTrigger("Run");
  StepTo(11);
  EXPECT_EQ(animator->currentStateName(), "Run");

  combatant->calls.clear();
  animator->SetTrigger("Shoot");  // frame 12 enters the shot; it lets go just past 0.6 s
  StepTo(100);
  EXPECT_EQ(combatant->calls, (Calls{{"Shoot", 12 + 37 - 1}}));
  EXPECT_EQ(animator->currentStateName(), "Idle") << "a shot ends standing";

  animator->SetTrigger("Death");
  StepTo(101);
  EXPECT_EQ(animator->currentStateName(), "Death");
  StepTo(200);
  EXPECT_EQ(animator->currentStateName(), "Death") << "a knocked-down soldier stays down";
  combatant->calls.clear();
  animator->SetTrigger("Up");  // frame 201 enters getting up, a second long
  StepTo(300);
  EXPECT_EQ(combatant->calls, (Calls{{"GetUp", 201 + 60 - 1}}));
}

TEST_F(GameAnimatorsTest, EnemyBlowEndsWithFinishedAttack) {
  Make("animators/enemy");
  animator->SetTrigger("Attack");  // frame 1 enters the blow, 0.6 s long
  StepTo(100);
  EXPECT_EQ(combatant->calls, (Calls{{"FinishedAttack", 36}}));
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(GameAnimatorsTest, BossStrikesThenFinishes) {
  Make("animators/boss");
  animator->SetTrigger("Attack");  // 1.4 s: the strike lands 0.756 s in
  StepTo(100);
  ASSERT_EQ(combatant->calls.size(), 2u);
  EXPECT_EQ(combatant->calls[0].first, "Attack");
  EXPECT_NEAR(combatant->calls[0].second, 46, 1);
  EXPECT_EQ(combatant->calls[1], (std::pair<std::string, int>{"FinishedAttack", 84}));
  animator->SetTrigger("Death");
  StepTo(101);
  EXPECT_EQ(animator->currentStateName(), "Death");
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Ui.h"
#include "tests/CaseName.h"

using namespace fl;

namespace {

// Records value changes of toggles as "name:on" / "name:off".
class ToggleLog : public Behaviour {
  FL_TYPE(ToggleLog, Behaviour)
 public:
  static inline std::vector<std::string> entries;
  Ref<Toggle> toggle;
  void Changed() {
    entries.push_back(toggle->gameObject().name + (toggle->isOn() ? ":on" : ":off"));
  }
  static void Reflect(TypeBuilder<ToggleLog>& t) { t.Operation("Changed", &ToggleLog::Changed); }
};
FL_DEFINE_TYPE(ToggleLog)

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { ToggleLog::entries.clear(); }

  Toggle* MakeToggle(const char* name, ToggleGroup* group, bool on) {
    GameObject* o = world.CreateObject(name);
    auto* t = o->AddComponent<Toggle>();
    t->SetGroup(group);
    t->SetIsOnWithoutNotify(on);
    auto* log = o->AddComponent<ToggleLog>();
    log->toggle = t;
    PersistentCall c;
    c.target = log;
    c.method = "Changed";
    c.call = [](Object& o) { static_cast<ToggleLog&>(o).Changed(); };
    t->onValueChanged.push_back(c);
    return t;
  }

  World world;
};

TEST_F(UiTest, SwitchingAGroupedToggleOnTurnsTheOthersOffFirst) {
  auto* group = world.CreateObject("Group")->AddComponent<ToggleGroup>();
  Toggle* a = MakeToggle("A", group, true);
  Toggle* b = MakeToggle("B", group, false);
  MakeToggle("C", group, false);
  b->SetIsOn(true);
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  EXPECT_EQ(ToggleLog::entries, (std::vector<std::string>{"A:off", "B:on"}));

  ToggleLog::entries.clear();
  EXPECT_TRUE(ui::Click("B"));
  EXPECT_TRUE(b->isOn()) << "the one that is on stays on when the group allows no switch-off";
  EXPECT_TRUE(ToggleLog::entries.empty());
}

struct PressCase {
  const char* what;
  bool groupInteractable;
  bool groupBlocks;
  bool buttonInteractable;
  bool buttonEnabled;
  bool pressed;
};

class PressThroughGroups : public UiTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressThroughGroups, OnlyWhenEveryGroupAboveLetsItThrough) {
  const PressCase c = GetParam();
  GameObject* screen = world.CreateObject("Screen");
  auto* group = screen->AddComponent<CanvasGroup>();
  group->interactable = c.groupInteractable;
  group->blocksRaycasts = c.groupBlocks;
  GameObject* inner = world.CreateObject("Inner", &screen->transform());
  GameObject* o = world.CreateObject("Go", &inner->transform());
  auto* button = o->AddComponent<Button>();
  button->interactable = c.buttonInteractable;
  button->SetEnabled(c.buttonEnabled);
  int presses = 0;
  PersistentCall call;
  call.target = o;
  call.call = [&presses](Object&) { ++presses; };
  button->onClick.push_back(call);
  EXPECT_EQ(ui::Click("Go"), c.pressed) << c.what;
  EXPECT_EQ(presses, c.pressed ? 1 : 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressThroughGroups,
    ::testing::Values(PressCase{"all open", true, true, true, true, true},
                      PressCase{"group fading out", true, false, true, true, false},
                      PressCase{"group not interactable", false, true, true, true, false},
                      PressCase{"button not interactable", true, true, false, true, false},
                      PressCase{"button disabled", true, true, true, false, false}),
    frostline::testing::ByWhat());

TEST_F(UiTest, InactiveControlsCannotBePressed) {
  GameObject* o = world.CreateObject("Hidden");
  o->AddComponent<Button>();
  o->SetActive(false);
  EXPECT_FALSE(ui::Click("Hidden"));
  EXPECT_FALSE(ui::Click("Nothing"));
}

}  // namespace

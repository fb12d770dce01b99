// Which level template a scene load places: the hand-made ones in order, then random ones from
// index 4 up that avoid the last three wins, with a bounded number of redraws.
#include <cstdio>
#include <set>

#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

const int kTemplates = ShippedLevelTemplates();
constexpr int kFirstRandom = 4;  // the first hand-made templates never come back

std::string TemplateName(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", index + 1);
  return name;
}

std::string Digits(const std::array<int, 3>& prev) {
  return std::to_string(prev[0]) + std::to_string(prev[1]) + std::to_string(prev[2]);
}

class FlowLevelChoiceTest : public SceneFixture {
 protected:
  // Templates spawned into the scene (copies of the content's level files).
  std::vector<int> PlacedTemplates() const {
    std::vector<int> placed;
    for (int i = 0; i < kTemplates; ++i)
      if (Object(TemplateName(i))) placed.push_back(i);
    return placed;
  }

  // A scene with only a scene controller and `count` empty level templates, built in code.
  SceneController* BootBareScene(int count) {
    NewWorld();
    SceneController* sc = nullptr;
    world->Build([&] {
      sc = world->CreateObject("SceneController")->AddComponent<SceneController>();
      for (int i = 0; i < count; ++i)
        sc->allLevels.push_back(world->CreateAsset("Template" + std::to_string(i)));
    });
    return sc;
  }
};

TEST_F(FlowLevelChoiceTest, FreshStoreStartsLevelOneOnTheFirstTemplate) {
  BootReady();
  EXPECT_EQ(SceneController::level, 1);
  EXPECT_EQ(controller().currentSceneIndex(), 0);
  EXPECT_EQ(PlacedTemplates(), std::vector<int>{0});
  EXPECT_EQ(TextOf(controller().levelText), "1");
}

class FlowHandMadeLevelTest : public FlowLevelChoiceTest,
                              public ::testing::WithParamInterface<int> {};

TEST_P(FlowHandMadeLevelTest, PlaysTheTemplateOfItsNumber) {
  const int level = GetParam();
  // A stale template choice from another run must not matter in the hand-made phase.
  SaveGame(level, /*currentScene=*/(level + 3) % kTemplates);
  BootReady();
  EXPECT_EQ(controller().currentSceneIndex(), level - 1);
  EXPECT_EQ(PlacedTemplates(), std::vector<int>{level - 1});
  EXPECT_EQ(TextOf(controller().levelText), std::to_string(level));
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowHandMadeLevelTest, ::testing::Range(1, kTemplates + 1),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

// Each set leaves at least two templates free, so that a repeat through the capped redraws
// ((1/2)^21 a choice) never comes up; the cap itself is checked below.
struct RecentWins {
  std::array<int, 3> prev;
};
// The templates of the random range that are not among the recent wins.
std::set<int> Allowed(const std::array<int, 3>& prev) {
  std::set<int> allowed;
  for (int t = kFirstRandom; t < kTemplates; ++t)
    if (t != prev[0] && t != prev[1] && t != prev[2]) allowed.insert(t);
  return allowed;
}
void PrintTo(const RecentWins& c, std::ostream* os) {
  *os << "recent wins " << Digits(c.prev);
}

class FlowRandomLevelTest : public FlowLevelChoiceTest,
                            public ::testing::WithParamInterface<RecentWins> {};

TEST_P(FlowRandomLevelTest, DrawsFromTheRandomRangeAvoidingTheLastThreeWins) {
  const RecentWins& c = GetParam();
  const std::set<int> allowed = Allowed(c.prev);
  ASSERT_GE(allowed.size(), 2u);
  SaveGame(kTemplates + 1, 0, c.prev);
  BootReady();
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    fl::Random::InitState(seed);
    controller().GetNewScene();
    const int chosen = controller().currentSceneIndex();
    ASSERT_TRUE(allowed.count(chosen)) << "seed " << seed << " chose " << chosen;
    ASSERT_EQ(store.GetInt("CurrentScene"), chosen);
    seen.insert(chosen);
  }
  EXPECT_EQ(seen, allowed) << "every allowed template comes up";
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowRandomLevelTest,
                         ::testing::Values(RecentWins{{0, 1, 2}}, RecentWins{{5, 7, 1}},
                                           RecentWins{{6, 4, 4}}),
                         [](const auto& info) { return "recent" + Digits(info.param.prev); });

TEST_F(FlowLevelChoiceTest, RandomPhaseBootPlacesAFreshDrawAndStoresIt) {
  const std::set<int> allowed = Allowed({4, 5, 0});
  for (int level : {kTemplates + 1, kTemplates + 2, kTemplates + 23}) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
      SaveGame(level, 0, {4, 5, 0});
      fl::Random::InitState(seed);
      BootReady();
      const int chosen = controller().currentSceneIndex();
      EXPECT_TRUE(allowed.count(chosen)) << "level " << level << " seed " << seed;
      EXPECT_EQ(store.GetInt("CurrentScene"), chosen);
      EXPECT_EQ(PlacedTemplates(), std::vector<int>{chosen});
    }
  }
}

// What the choice loop must pick for `seed`: the first draw of [4, count) that is not a recent
// win, else the 21st draw; `draws` is how many draws that takes.
int ExpectedChoice(uint32_t seed, int count, const std::array<int, 3>& prev, int& draws) {
  fl::Random::InitState(seed);
  int pick = 0;
  for (draws = 1; draws <= 21; ++draws) {
    pick = fl::Random::Range(4, count);
    if (pick != prev[0] && pick != prev[1] && pick != prev[2]) break;
  }
  draws = std::min(draws, 21);
  return pick;
}

struct RedrawCase {
  int templates;
  std::array<int, 3> prev;
};
void PrintTo(const RedrawCase& c, std::ostream* os) {
  *os << c.templates << " templates, recent wins " << Digits(c.prev);
}

class FlowRedrawTest : public FlowLevelChoiceTest,
                       public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(FlowRedrawTest, StopsAtTheFirstFreshDrawOrAfterTwentyExtraDraws) {
  const RedrawCase& c = GetParam();
  SaveGame(c.templates + 1, 0, c.prev);
  SceneController* sc = BootBareScene(c.templates);
  int repeats = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    int draws = 0;
    const int expected = ExpectedChoice(seed, c.templates, c.prev, draws);
    const int nextAfter = fl::Random::Range(0, 1 << 30);
    fl::Random::InitState(seed);
    sc->GetNewScene();
    ASSERT_EQ(sc->currentSceneIndex(), expected) << "seed " << seed;
    ASSERT_EQ(fl::Random::Range(0, 1 << 30), nextAfter)
        << "seed " << seed << ": the loop made other than " << draws << " draws";
    repeats += draws == 21 ? 1 : 0;
  }
  if (c.templates == 7) {
    EXPECT_EQ(repeats, 200) << "with nothing fresh, every choice repeats";
  }
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowRedrawTest,
                         // {8, {7, 6, 5}}: level 9 right after the hand-made levels.
                         ::testing::Values(RedrawCase{7, {4, 5, 6}}, RedrawCase{7, {6, 4, 5}},
                                           RedrawCase{8, {7, 6, 5}}, RedrawCase{12, {4, 5, 6}}),
                         [](const auto& info) {
                           return "templates" + std::to_string(info.param.templates) + "recent" +
                                  Digits(info.param.prev);
                         });

TEST_F(FlowLevelChoiceTest, EveryTemplateRecentlyWonPlacesARepeatAfterTheCappedRedraws) {
  for (uint32_t seed : {3u, 17u, 99u}) {
    SaveGame(8, 0, {4, 5, 6});
    int draws = 0;
    const int expected = ExpectedChoice(seed, 7, {4, 5, 6}, draws);
    ASSERT_EQ(draws, 21);
    fl::Random::InitState(seed);
    SceneController* sc = BootBareScene(7);
    EXPECT_EQ(sc->currentSceneIndex(), expected);
    EXPECT_EQ(store.GetInt("CurrentScene"), expected);
    EXPECT_NE(Object("Template" + std::to_string(expected)), nullptr) << "the repeat is placed";
  }
}

TEST_F(FlowLevelChoiceTest, StoredRandomTemplateIsKeptWithoutDrawing) {
  // The placed level draws for itself (chunks mirrored past level 10), so the choice shows that
  // it draws nothing by giving the stored template whatever the generator would give.
  for (int stored : {4, 5, 6, 7})
    for (uint32_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
      // Even a template among the recent wins stays: it was chosen and not yet won.
      SaveGame(kTemplates + 4, stored, {stored, 5, 4});
      fl::Random::InitState(seed);
      BootReady();
      EXPECT_EQ(controller().currentSceneIndex(), stored) << "seed " << seed;
      EXPECT_EQ(PlacedTemplates(), std::vector<int>{stored}) << "seed " << seed;
      EXPECT_EQ(store.GetInt("CurrentScene"), stored) << "seed " << seed;
    }
}

TEST_F(FlowLevelChoiceTest, LostRandomLevelReplaysTheSameTemplate) {
  SaveGame(kTemplates + 1);
  fl::Random::InitState(7);
  BootReady();
  const int chosen = controller().currentSceneIndex();
  ASSERT_GE(chosen, kFirstRandom);
  // Were the template drawn again, it would now avoid `chosen`.
  store.SetInt("prevLvl", chosen);
  Start();
  LoseAndLeave();
  EXPECT_EQ(SceneController::level, kTemplates + 1);
  EXPECT_EQ(controller().currentSceneIndex(), chosen);
  EXPECT_EQ(PlacedTemplates(), std::vector<int>{chosen});
}

TEST_F(FlowLevelChoiceTest, WonRandomLevelIsFollowedByAFreshChoice) {
  SaveGame(kTemplates + 1, 0, {7, 6, 0});
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    store.SetInt("CurrentScene", 0);
    fl::Random::InitState(seed);
    BootReady();
    const int won = controller().currentSceneIndex();
    const std::array<int, 3> before = controller().previousLevels();
    Start();
    controller().EndLevelVictory();
    Frames(2 * kFps);
    ASSERT_TRUE(fl::ui::Click("NextButton"));
    EXPECT_EQ(store.GetInt("CurrentScene"), 0) << "leaving the victory screen clears the choice";
    ASSERT_GT(FramesUntilReload(), 0);
    Frames(2);
    const int next = controller().currentSceneIndex();
    EXPECT_GE(next, kFirstRandom);
    EXPECT_NE(next, won);
    EXPECT_NE(next, before[0]);
    EXPECT_NE(next, before[1]);
    EXPECT_EQ(store.GetInt("CurrentScene"), next);
    EXPECT_EQ(PlacedTemplates(), std::vector<int>{next});
  }
}

}  // namespace
}  // namespace flowtest

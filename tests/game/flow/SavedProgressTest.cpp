// What a scene load restores from the store and shows: a fresh install's first save, the
// level-progress labels, the switch icons and the first-skin rule.
#include "engine/ui/Image.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

class FlowSavedProgressTest : public SceneFixture {};

TEST_F(FlowSavedProgressTest, FreshInstallStoresTheStartingState) {
  BootReady();
  const struct {
    const char* key;
    int value;
  } ints[] = {{"Level", 1},         {"Money", 0},         {"CurrentScene", 0},
              {"Sound", 0},         {"Vibr", 0},          {"upgradeLevel0", 0},
              {"upgradeLevel1", 0}, {"upgradeLevel2", 0}, {"upgradeLevel3", 0}};
  for (const auto& k : ints) {
    EXPECT_TRUE(store.HasKey(k.key)) << k.key;
    EXPECT_EQ(store.GetInt(k.key, -1), k.value) << k.key;
  }
  // The content owns no skin, so the first one is owned and worn, and no other.
  const int skins = controller().NumberOfSkins;
  ASSERT_GE(skins, 12) << "the shop's grid";
  for (int i = 0; i < skins; ++i) {
    const std::string key = "Skin" + std::to_string(i);
    EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetInt(key, -1), i == 0 ? 1 : 0) << key;
  }
  EXPECT_TRUE(store.HasKey("inARowK"));
  EXPECT_EQ(store.GetFloat("inARowK", -1), 1.0f);
  EXPECT_FALSE(store.HasKey("upgradeLevel4")) << "one key per upgrade of the content";
  EXPECT_FALSE(store.HasKey("Skin" + std::to_string(skins))) << "one key per skin of the content";
  EXPECT_EQ(SceneController::level, 1);
  EXPECT_EQ(SceneController::inARowK, 1.0f);
  EXPECT_EQ(controller().EquipedSkinNumber, 0);
}

// A scene built in code whose controller starts from the given upgrade levels and skins.
class FlowContentStartTest : public SceneFixture {
 protected:
  SceneController* BootBareScene(std::vector<int> upgrades, std::vector<int> skins) {
    NewWorld();
    SceneController* sc = nullptr;
    world->Build([&] {
      sc = world->CreateObject("SceneController")->AddComponent<SceneController>();
      sc->allLevels.push_back(world->CreateAsset("Only"));
      sc->upgradeLevels = upgrades;
      sc->NumberOfSkins = int(skins.size());
      sc->PurchasedSkins = skins;
    });
    return sc;
  }
};

TEST_F(FlowContentStartTest, FreshInstallKeepsTheContentsStartingUpgradesAndSkins) {
  SceneController* sc = BootBareScene({1, 0, 2, 0}, {0, 0, 0, 1});
  EXPECT_EQ(store.GetInt("upgradeLevel0", -1), 1);
  EXPECT_EQ(store.GetInt("upgradeLevel1", -1), 0);
  EXPECT_EQ(store.GetInt("upgradeLevel2", -1), 2);
  EXPECT_EQ(store.GetInt("upgradeLevel3", -1), 0);
  EXPECT_EQ(sc->upgradeLevels, (std::vector<int>{1, 0, 2, 0}));
  EXPECT_EQ(store.GetInt("Skin0", -1), 2) << "owned, not worn: the content wears skin 3";
  EXPECT_EQ(store.GetInt("Skin3", -1), 1);
  EXPECT_EQ(sc->EquipedSkinNumber, 3);
}

struct LabelCase {
  int level;
  const char* n1;
  const char* n2;
  bool check1, check2;
};
void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

class FlowLevelLabelTest : public SceneFixture, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(FlowLevelLabelTest, ShowsTheGroupOfThreeWithItsMarks) {
  const LabelCase& c = GetParam();
  if (c.level > 1) SaveGame(c.level);
  BootReady();
  SceneController& sc = controller();
  EXPECT_EQ(TextOf(sc.levelN1), c.n1);
  EXPECT_EQ(TextOf(sc.levelN2), c.n2);
  EXPECT_EQ(sc.check1->activeSelf(), c.check1);
  EXPECT_EQ(sc.check2->activeSelf(), c.check2);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowLevelLabelTest,
    ::testing::Values(LabelCase{1, "1", "2", false, false}, LabelCase{7, "7", "8", false, false},
                      LabelCase{8, "7", "8", true, false}, LabelCase{9, "7", "8", true, true},
                      LabelCase{11, "10", "11", true, false}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

struct SwitchCase {
  const char* button;
  const char* key;
  int stored;
  const char* onSprite;
  const char* offSprite;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.key << " stored " << c.stored;
}

class FlowSwitchTest : public SceneFixture, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  int& Value() const {
    return std::string(GetParam().key) == "Sound" ? SceneController::sound : SceneController::vibr;
  }
  std::string Icon() const { return ComponentOf<fl::Image>(GetParam().button)->sprite.name; }
};

TEST_P(FlowSwitchTest, TwoTapsLeaveIconAndStoredValueAsBefore) {
  const SwitchCase& c = GetParam();
  SaveGame(2);
  store.SetInt(c.key, c.stored);
  BootReady();
  const char* shown = c.stored ? c.offSprite : c.onSprite;
  const char* flipped = c.stored ? c.onSprite : c.offSprite;
  ASSERT_EQ(Value(), c.stored);
  ASSERT_EQ(Icon(), shown);

  ASSERT_TRUE(fl::ui::Click(c.button));
  EXPECT_EQ(Value(), 1 - c.stored);
  EXPECT_EQ(store.GetInt(c.key), 1 - c.stored);
  EXPECT_EQ(Icon(), flipped);

  ASSERT_TRUE(fl::ui::Click(c.button));
  EXPECT_EQ(Value(), c.stored);
  EXPECT_EQ(store.GetInt(c.key), c.stored);
  EXPECT_EQ(Icon(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowSwitchTest,
    ::testing::Values(SwitchCase{"SoundButton", "Sound", 0, "soundOn", "soundOff"},
                      SwitchCase{"SoundButton", "Sound", 1, "soundOn", "soundOff"},
                      SwitchCase{"VibrButton", "Vibr", 0, "vibrOn", "vibrOff"},
                      SwitchCase{"VibrButton", "Vibr", 1, "vibrOn", "vibrOff"}),
    [](const auto& info) { return info.param.key + std::to_string(info.param.stored); });

TEST_F(FlowSavedProgressTest, EachSwitchTogglesOnlyItself) {
  BootReady();
  ASSERT_TRUE(fl::ui::Click("SoundButton"));
  EXPECT_EQ(SceneController::sound, 1);
  EXPECT_EQ(SceneController::vibr, 0);
  EXPECT_EQ(store.GetInt("Vibr"), 0);
  EXPECT_EQ(ComponentOf<fl::Image>("VibrButton")->sprite.name, "vibrOn");
}

struct SkinCase {
  const char* name;
  std::vector<int> stored;
  std::vector<int> loaded;
  int equipped;
};
void PrintTo(const SkinCase& c, std::ostream* os) {
  *os << c.name;
}

class FlowFirstSkinTest : public SceneFixture, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(FlowFirstSkinTest, FirstSkinIsAlwaysOwnedAndWornWhenAlone) {
  const SkinCase& c = GetParam();
  SaveGame(2);
  for (size_t i = 0; i < c.stored.size(); ++i)
    store.SetInt("Skin" + std::to_string(i), c.stored[i]);
  BootReady();
  // The skins past the listed ones are stored as not owned and stay so.
  std::vector<int> loaded = c.loaded;
  loaded.resize(size_t(controller().NumberOfSkins), 0);
  EXPECT_EQ(controller().PurchasedSkins, loaded);
  for (size_t i = 0; i < loaded.size(); ++i)
    EXPECT_EQ(store.GetInt("Skin" + std::to_string(i)), loaded[i]) << "Skin" << i;
  EXPECT_EQ(controller().EquipedSkinNumber, c.equipped);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, FlowFirstSkinTest,
    ::testing::Values(SkinCase{"onlySkin3Worn", {0, 0, 0, 1, 0, 0}, {2, 0, 0, 1, 0, 0}, 3},
                      SkinCase{"nothingOwned", {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 0},
                      SkinCase{"anotherOwnedNotWorn", {0, 2, 0, 0, 0, 0}, {2, 2, 0, 0, 0, 0}, -1},
                      SkinCase{"firstAlreadyOwned", {2, 0, 1, 0, 0, 0}, {2, 0, 1, 0, 0, 0}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flowtest

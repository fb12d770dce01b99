// The fade engine on its own, and the scene controller driving it on real time.
#include "game/flow/FadeQueues.h"

#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

constexpr float kDt = 1.0f / kFps;

class FlowFadeQueuesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessState(); }
  fl::CanvasGroup* Group(const char* name, float alpha, bool active = true) {
    fl::GameObject* o = world.CreateObject(name);
    auto* g = o->AddComponent<fl::CanvasGroup>();
    g->alpha = alpha;
    o->SetActive(active);
    return g;
  }
  // Declared before `fades`, so it is destroyed after it and the queues go away while the groups
  // they refer to still exist.
  fl::World world;
  FadeQueues fades;
};

// At 60 frames a second a step covers 8/60 of what is left: alpha goes from 0 to 0.1333, then to
// 0.1333 + 0.8667 x 0.1333 = 0.2489.
TEST_F(FlowFadeQueuesTest, FadeInActivatesTakesTapsAndMovesEightTimesDtOfTheWay) {
  fl::CanvasGroup* g = Group("Screen", 0, /*active=*/false);
  g->blocksRaycasts = false;
  fades.AddToFadeIn(g);
  EXPECT_TRUE(g->gameObject().activeSelf());
  EXPECT_TRUE(g->blocksRaycasts) << "takes taps while still transparent";
  fades.AnimateGUI(kDt);
  EXPECT_NEAR(g->alpha, 8 * kDt, 1e-6f);
  fades.AnimateGUI(kDt);
  EXPECT_NEAR(g->alpha, 8 * kDt + (1 - 8 * kDt) * 8 * kDt, 1e-6f);
  fades.AddToFadeIn(g);
  EXPECT_EQ(fades.objsInFadeIn.size(), 1u) << "queued once";
}

TEST_F(FlowFadeQueuesTest, FadeOutStopsTapsAtOnceAndEndsInactiveNearZero) {
  fl::CanvasGroup* g = Group("Screen", 1);
  fades.AddToFadeOut(g);
  EXPECT_FALSE(g->blocksRaycasts);
  int frames = 0;
  // The limit of 200 turns a fade that does not finish into a failed count instead of an endless
  // loop.
  while (!fades.objsInFadeOut.empty() && frames < 200) {
    EXPECT_TRUE(g->gameObject().activeSelf()) << "active until the fade ends";
    fades.AnimateGUI(kDt);
    ++frames;
  }
  EXPECT_FALSE(g->gameObject().activeSelf());
  EXPECT_LE(g->alpha, 0.01f);
  // Alpha is left at about 0.0089, where the last step put it, and is not snapped to 0.
  EXPECT_GT(g->alpha, 0.0f);
  // (1 - 8/60)^n falls to 0.01 after 33 steps; the 34th deactivates.
  EXPECT_EQ(frames, 34);
}

TEST_F(FlowFadeQueuesTest, FadeInToNearlyOpaqueEndsWithoutTouchingAlpha) {
  // 0.99 itself is included because the limit is inclusive: the end is tested before alpha is
  // moved, so a group already there leaves the queue unchanged.
  for (float alpha : {0.99f, 0.995f, 1.0f}) {
    fl::CanvasGroup* g = Group("Screen", alpha);
    fades.AddToFadeIn(g);
    fades.AnimateGUI(kDt);
    EXPECT_TRUE(fades.objsInFadeIn.empty()) << alpha;
    EXPECT_EQ(g->alpha, alpha);
  }
}

TEST_F(FlowFadeQueuesTest, FadeInEndsOnceAlphaReachesNinetyNineHundredths) {
  fl::CanvasGroup* g = Group("Screen", 0);
  fades.AddToFadeIn(g);
  int frames = 0;
  while (!fades.objsInFadeIn.empty() && frames < 200) {
    fades.AnimateGUI(kDt);
    ++frames;
  }
  // Mirrors the fade out: alpha is about 0.991 after 33 steps, and the 34th call only finds it
  // past the limit and removes it.
  EXPECT_EQ(frames, 34);
  EXPECT_GE(g->alpha, 0.99f);
  EXPECT_LT(g->alpha, 1.0f) << "left where it stopped";
  EXPECT_TRUE(g->gameObject().activeSelf());
}

TEST_F(FlowFadeQueuesTest, LaterRequestOfTheSameFrameWins) {
  // Starting halfway leaves room both ways, so the step at the end shows which request won: about
  // 0.567 for the group shown last and 0.433 for the one hidden last.
  fl::CanvasGroup* in = Group("ShownLast", 0.5f);
  fades.AddToFadeOut(in);
  fades.AddToFadeIn(in);
  fl::CanvasGroup* out = Group("HiddenLast", 0.5f);
  fades.AddToFadeIn(out);
  fades.AddToFadeOut(out);

  EXPECT_TRUE(InList(fades.objsInFadeIn, in));
  EXPECT_FALSE(InList(fades.objsInFadeOut, in));
  EXPECT_TRUE(in->blocksRaycasts);
  EXPECT_TRUE(InList(fades.objsInFadeOut, out));
  EXPECT_FALSE(InList(fades.objsInFadeIn, out));
  EXPECT_FALSE(out->blocksRaycasts);

  fades.AnimateGUI(kDt);
  EXPECT_GT(in->alpha, 0.5f);
  EXPECT_LT(out->alpha, 0.5f);
}

TEST_F(FlowFadeQueuesTest, DestroyedGroupsAreDroppedFromBothLists) {
  fl::CanvasGroup* a = Group("A", 0);
  fl::CanvasGroup* b = Group("B", 1);
  fl::CanvasGroup* kept = Group("Kept", 0);
  fades.AddToFadeIn(a);
  // Queued behind a group that is about to vanish, so dropping the dead entry must neither skip
  // this one nor step it twice.
  fades.AddToFadeIn(kept);
  fades.AddToFadeOut(b);
  world.Destroy(&a->gameObject());
  world.Destroy(&b->gameObject());
  world.Step();  // removal happens at the end of the frame
  fades.AnimateGUI(kDt);
  ASSERT_EQ(fades.objsInFadeIn.size(), 1u);
  EXPECT_EQ(fades.objsInFadeIn[0].get(), kept);
  EXPECT_TRUE(fades.objsInFadeOut.empty());
  EXPECT_NEAR(kept->alpha, 8 * kDt, 1e-6f) << "the others still fade";
}

class FlowControllerFadeTest : public SceneFixture, public ::testing::WithParamInterface<float> {};

TEST_P(FlowControllerFadeTest, CoverFadesOnRealTimeWhateverTheTimeScale) {
  Boot();  // a new world starts its clock at time scale 1
  fl::Time::timeScale = GetParam();
  // The fade out is queued by the end of the second frame but has not moved alpha yet; the third
  // frame takes the first step, to about 0.867.
  Frames(2);
  SceneController& sc = controller();
  ASSERT_TRUE(InList(sc.fadeQueues().objsInFadeOut, sc.blackout.get()));
  EXPECT_EQ(sc.blackout->alpha, 1.0f) << "covered while loading";
  Frames(1);
  EXPECT_NEAR(sc.blackout->alpha, 1 - 8 * kDt, 1e-6f);
  // With the step above this makes 41, more than the 34 a full fade needs, even at time scale 0.
  Frames(40);
  EXPECT_FALSE(sc.blackout->gameObject().activeSelf());
  EXPECT_LE(sc.blackout->alpha, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowControllerFadeTest, ::testing::Values(0.0f, 1.0f, 2.0f),
                         [](const auto& info) {
                           // Scaling by ten keeps the name free of a decimal point, which test
                           // names do not allow: 2.0 becomes timeScale20.
                           return "timeScale" + std::to_string(int(info.param * 10));
                         });

}  // namespace
}  // namespace flowtest

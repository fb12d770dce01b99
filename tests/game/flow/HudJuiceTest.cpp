// What the interface of the real scene does to be noticed, changing nothing the game computes:
// the value pill pops when the value changes, the victory wheel ticks band by band and still pays
// what its pointer shows, and the money won flies into the counter, which counts up to it.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/MoneyCounter.h"
#include "game/flow/PopOnChange.h"
#include "game/flow/WheelTicks.h"
#include "tests/game/flow/SceneFixture.h"

namespace flowtest {
namespace {

class HudJuiceTest : public SceneFixture {
 protected:
  // The pops that watch this label.
  std::vector<PopOnChange*> PopsOf(const fl::Ref<fl::Text>& label) const {
    std::vector<PopOnChange*> pops;
    for (const auto& o : world->objects())
      if (auto* p = o ? o->GetComponent<PopOnChange>() : nullptr; p && p->watched == label)
        pops.push_back(p);
    return pops;
  }
  // Where an interface element's middle is on the screen now.
  fl::Vector2 MiddleOf(const fl::GameObject& o) const {
    fl::CanvasLayout layout;
    layout.Build(*world, float(fl::Screen::width), float(fl::Screen::height));
    const fl::UiElement* e = layout.Find(o);
    EXPECT_NE(e, nullptr) << o.name;
    return e ? fl::Vector2(e->rect.x + e->rect.width / 2, e->rect.y + e->rect.height / 2)
             : fl::Vector2(0);
  }
};

TEST_F(HudJuiceTest, TheValuePillPopsWhenTheValueChangesAndComesBackToItsSize) {
  BootReady();
  // Every part that pops with the value: the pill and its figure.
  struct Part {
    const PopOnChange* pop;
    const fl::Transform* transform;
    fl::Vector3 rest{1};
    float highest = 0;
    int highestAt = 0;
  };
  std::vector<Part> parts;
  for (const PopOnChange* pop : PopsOf(crowd().priceText))
    for (const auto& t : pop->targets)
      parts.push_back({pop, &t->transform()});
  ASSERT_GE(parts.size(), 2u) << "the value's pill and figure pop";
  Frames(kFps);  // whatever the scene came up with has settled
  for (Part& p : parts)
    p.rest = p.transform->localScale;
  Frames(kFps / 2);
  for (const Part& p : parts)
    EXPECT_EQ(p.transform->localScale, p.rest) << "no change, no pop";

  Start();
  const std::string before = crowd().priceText->text;
  int waited = 0;
  while (crowd().priceText->text == before && waited++ < 20 * kFps)
    Frames(1);
  ASSERT_NE(crowd().priceText->text, before) << "the column never gained value";
  SceneController::levelActive = false;  // the column holds still: this is the only change
  const std::string now = crowd().priceText->text;

  const int frames = int(std::ceil(parts[0].pop->seconds * kFps)) + 2;
  for (int f = 1; f <= frames; ++f) {
    Frames(1);
    for (Part& p : parts) {
      const float swell = p.transform->localScale.x / p.rest.x;
      EXPECT_FLOAT_EQ(p.transform->localScale.y / p.rest.y, swell) << "it keeps its shape";
      if (swell > p.highest) p.highest = swell, p.highestAt = f;
    }
  }
  ASSERT_EQ(crowd().priceText->text, now);
  for (const Part& p : parts) {
    const std::string& name = p.transform->gameObject().name;
    EXPECT_GT(p.highest, 1 + 0.9f * p.pop->amplitude) << name << " swells by its amplitude";
    EXPECT_LE(p.highest, 1 + p.pop->amplitude + 1e-4f) << name;
    EXPECT_LE(p.highestAt, frames / 2) << name << ": quickly up, slowly down";
    EXPECT_EQ(p.transform->localScale, p.rest) << name << " is back to its own size";
  }
}

TEST_F(HudJuiceTest, TheWheelTicksOnceForEveryBandItsPointerPassesIntoAndPopsThatBand) {
  WinWith(3);
  auto* wheel = world->FindObjectOfType<WheelTicks>();
  ASSERT_NE(wheel, nullptr);
  ASSERT_EQ(wheel->bands.size(), size_t(WheelTicks::kBands));
  std::vector<fl::Vector3> rest;
  for (const auto& b : wheel->bands)
    rest.push_back(b->transform().localScale);
  const int ticksBefore = wheel->ticks();
  int band = WheelTicks::BandAt(PointerAngle()), passed = 0;
  int lookAt = -1;  // two frames after the pointer passed into a band, its label is swollen
  float passedAt = 0;
  for (int frame = 0; frame < 2 * kFps; ++frame) {
    Frames(1);
    const float angle = PointerAngle();
    const int now = WheelTicks::BandAt(angle);
    if (now != band) {
      ++passed;
      band = now;
      lookAt = frame + 2;
      passedAt = angle;
    }
    if (frame != lookAt) continue;
    // The label that pops is the one of the band the pointer went into, on the pointer's side.
    const fl::GameObject& label = *wheel->bands[size_t(band)];
    EXPECT_GT(label.transform().localScale.x, rest[size_t(band)].x) << "band " << band;
    const float labelX = label.GetComponent<fl::RectTransform>()->anchoredPosition.x;
    if (band != WheelTicks::kBands / 2) {
      EXPECT_EQ(labelX<0, passedAt> 0) << "band " << band;
    }
  }
  // Two seconds are more than a whole swing: out to one end and over to the other, at least.
  EXPECT_GE(passed, 8);
  EXPECT_EQ(wheel->ticks() - ticksBefore, passed);
  Frames(kFps);
  controller().RewardedMultiplierButton();
  Frames(kFps / 2);
  const int stopped = wheel->ticks();
  Frames(kFps / 2);
  EXPECT_EQ(wheel->ticks(), stopped) << "a stopped wheel does not tick";
  for (size_t i = 0; i < rest.size(); ++i)
    EXPECT_EQ(wheel->bands[i]->transform().localScale, rest[i]) << "each pop eased out";
}

TEST_F(HudJuiceTest, EveryTickOfTheWheelSoundsTheWheelClipOnce) {
  WinWith(3);
  auto* wheel = world->FindObjectOfType<WheelTicks>();
  ASSERT_NE(wheel, nullptr);
  // A clip far longer than the test, so that every start holds a voice of its own to the end.
  const int rate = fl::AudioMixer::kRate;
  fl::ClipLibrary clips;
  clips.Add(controller().wheelClip,
            fl::AudioClip(std::vector<float>(size_t(rate) * 30, 0.1f), 1, rate));
  const fl::AudioSystem& audio = world->AddSystem<fl::AudioSystem>(std::move(clips), nullptr);
  const fl::AudioClip* clip = audio.clips().Find(controller().wheelClip);
  auto sounding = [&] {
    int n = 0;
    for (int i = 0; i < audio.mixer().voiceCount(); ++i)
      n += audio.mixer().voiceClip(i) == clip;
    return n;
  };
  const int ticksBefore = wheel->ticks();
  Frames(kFps);
  const int ticks = wheel->ticks() - ticksBefore;
  ASSERT_GE(ticks, 3) << "a second of swinging passes a few bands";
  ASSERT_LT(ticks, audio.mixer().voiceCount());
  EXPECT_EQ(sounding(), ticks);
  controller().RewardedMultiplierButton();
  Frames(kFps / 2);
  EXPECT_EQ(sounding(), wheel->ticks() - ticksBefore) << "a stopped wheel is silent";
}

TEST_F(HudJuiceTest, TheTicksChangeNothingOfWhatTheWheelShowsOrPays) {
  // The same win stopped at the same frame, with and without the ticks.
  std::vector<std::pair<float, int>> stops;
  for (const bool ticking : {false, true}) {
    gametest::ResetProcessState();
    WinWith(4);
    world->FindObjectOfType<WheelTicks>()->SetEnabled(ticking);
    Frames(37);
    ASSERT_TRUE(fl::ui::Click("ClaimButton"));
    stops.emplace_back(PointerAngle(), controller().money);
  }
  EXPECT_EQ(stops[0], stops[1]);
  EXPECT_EQ(stops[1].second, 140 + 40 * SceneController::MultiplierFactor(stops[1].first));
}

TEST_F(HudJuiceTest, TheMoneyWonFliesIntoTheCounterWhichCountsUpToTheBankedMoney) {
  WinWith(3);
  ASSERT_TRUE(fl::ui::Click("ClaimButton"));
  const int banked = controller().money;
  ASSERT_GT(banked, 140);
  ASSERT_GT(FramesUntilReload(), 0);
  Frames(1);

  auto* counter = world->FindObjectOfType<MoneyCounter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(TextOf(controller().moneyText), std::to_string(banked)) << "the game's own figure";
  EXPECT_EQ(counter->shown(), 40) << "the counter goes on from what it showed before the level";
  ASSERT_TRUE(counter->to);
  const fl::GameObject& purse = counter->to->gameObject();
  const fl::GameObject& first = counter->coins.at(0)->gameObject();

  // Nothing flies while the cover is still over the screen.
  EXPECT_GT(controller().blackout->alpha, 0.5f);
  EXPECT_FALSE(counter->flying());
  int shown = counter->shown(), frames = 0, counts = 0;
  float firstStart = -1, firstLast = -1;  // the first coin's distance from the purse
  while (!counter->flying() && frames++ < 2 * kFps)
    Frames(1);
  ASSERT_TRUE(counter->flying());
  while (counter->flying() && frames++ < 4 * kFps) {
    if (first.activeInHierarchy()) {
      const float d = glm::distance(MiddleOf(first), MiddleOf(purse));
      if (firstStart < 0) firstStart = d;
      firstLast = d;
    }
    Frames(1);
    ASSERT_GE(counter->shown(), shown) << "it only counts up";
    ASSERT_LE(counter->shown(), banked);
    counts += counter->shown() != shown;
    shown = counter->shown();
    EXPECT_EQ(ComponentOf<fl::Text>("MoneyShown")->text, std::to_string(shown));
  }
  EXPECT_FALSE(counter->flying());
  EXPECT_EQ(counter->shown(), banked) << "the last coin lands on the banked money";
  EXPECT_GE(counts, 5) << "it counts up coin by coin";
  EXPECT_GT(firstStart, 200);
  EXPECT_LT(firstLast, 0.1f * firstStart) << "the coins end their flight on the counter's coin";
  for (const auto& c : counter->coins)
    EXPECT_FALSE(c->gameObject().activeSelf());
  EXPECT_EQ(controller().money, banked) << "only the picture moved";

  // Money spent shows at once.
  ASSERT_TRUE(fl::ui::Click("UpgradeSword"));
  Frames(1);
  EXPECT_EQ(counter->shown(), controller().money);
  EXPECT_LT(counter->shown(), banked);
}

}  // namespace
}  // namespace flowtest

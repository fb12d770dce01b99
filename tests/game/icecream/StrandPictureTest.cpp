// What a player sees of the strands, drawn off-screen from the game's own content: a cone under
// a soft-serve nozzle carries a strand, and a continuous strand lies over the column and goes
// with it when it steers. Each picture is compared with the same frame drawn without the
// strands, so only what the strands themselves add is counted. The pictures are written next
// to the test binary (strand_*.png) for a look by eye.
#include <memory>

#include <set>

#include "engine/core/Camera.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "tests/game/icecream/UnitFixture.h"

namespace columntest {
namespace {

constexpr int kW = 540, kH = 960;

struct Shot {
  std::vector<uint8_t> rgb;  // bottom row first
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * kW + size_t(x)) * 3]; }
};

// Pixels that the strands changed, and where they are.
struct StrandPixels {
  int count = 0;
  float meanX = 0, lowY = kH, highY = 0;
  fl::Color mean{0, 0, 0, 1};
};

class StrandPictureTest : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    store.SetInt("Level", 2);  // the cream flavour of soft serve
    BootContentScene();
    // The interface covers the track; these pictures are of the track alone.
    if (fl::GameObject* canvas = fl::GameObject::Find("Canvas")) canvas->SetActive(false);
    std::string error;
    context = fl::OffscreenContext::Create(error);
    ASSERT_NE(context, nullptr) << error;
    target = std::make_unique<fl::Framebuffer>(kW, kH, 4);
    renderer = std::make_unique<fl::Renderer>(ContentDir());
    SceneController::levelActive = true;
    LayTrack();
  }
  void TearDown() override {
    renderer.reset();
    target.reset();
    context.reset();
    ColumnTest::TearDown();
  }

  Shot Draw() {
    Shot s;
    target->Bind();
    renderer->Draw(*world, kW, kH);
    target->ReadRgb(s.rgb);
    return s;
  }
  void Save(const Shot& s, const char* name) const {
    EXPECT_TRUE(fl::WritePng(std::filesystem::path(STRAND_PICTURES) / name, kW, kH, s.rgb));
  }
  // Every strand object over the column's units.
  std::vector<fl::GameObject*> Strands() const {
    std::vector<fl::GameObject*> out;
    for (const auto& s : crowd->soldiers)
      if (auto* unit = s ? s->GetComponent<IceCreamController>() : nullptr)
        for (const auto& strand : unit->splines)
          if (strand && std::find(out.begin(), out.end(), strand.get()) == out.end())
            out.push_back(strand.get());
    return out;
  }
  // This frame with and without the strands: what the strands add to the picture.
  StrandPixels StrandsIn(const Shot& with) {
    for (fl::GameObject* s : Strands())
      s->SetActive(false);
    const Shot without = Draw();
    for (fl::GameObject* s : Strands())
      s->SetActive(true);
    StrandPixels p;
    double sumX = 0, r = 0, g = 0, b = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint8_t* a = with.At(x, y);
        const uint8_t* o = without.At(x, y);
        if (std::abs(a[0] - o[0]) + std::abs(a[1] - o[1]) + std::abs(a[2] - o[2]) < 40) continue;
        ++p.count;
        sumX += x;
        r += a[0], g += a[1], b += a[2];
        p.lowY = std::min(p.lowY, float(y));
        p.highY = std::max(p.highY, float(y));
      }
    if (p.count == 0) return p;
    p.meanX = float(sumX / p.count);
    p.mean = {float(r / p.count / 255), float(g / p.count / 255), float(b / p.count / 255), 1};
    return p;
  }
  // The strands are drawn in soft serve: its colour, lit brighter or darker but not shifted.
  void ExpectSoftServe(const StrandPixels& p) {
    const fl::Color cream = loader->MaterialNamed("SoftServe")->color;
    const float k = (p.mean.r + p.mean.g + p.mean.b) / (cream.r + cream.g + cream.b);
    EXPECT_GT(k, 0.55f);
    EXPECT_NEAR(p.mean.r, k * cream.r, 0.08f);
    EXPECT_NEAR(p.mean.g, k * cream.g, 0.08f);
    EXPECT_NEAR(p.mean.b, k * cream.b, 0.08f);
  }
  void Look(fl::Vector3 from, fl::Vector3 at) {
    fl::Camera* cam = fl::Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->transform().SetPositionAndRotation(from, fl::math::LookRotation(at - from, {0, 1, 0}));
  }
  // The track the level would have laid, from the content's chunks.
  void LayTrack() {
    for (int i = 0; i < 6; ++i)
      Place("templates/track_chunk", {0, -0.1f, 10.0f * float(i)});
  }
  MachineController* Machine(bool separate, float z) {
    fl::GameObject* m = Place("templates/machine_softserve", {0, 0, z});
    auto* machine = m->GetComponent<MachineController>();
    machine->separate = separate;
    return machine;
  }
  // Runs until the leader is at z.
  void RunTo(float z) {
    for (int f = 0; f < 1200 && leader->transform().position().z < z; ++f)
      Frames(1);
  }

  std::unique_ptr<fl::OffscreenContext> context;
  std::unique_ptr<fl::Framebuffer> target;
  std::unique_ptr<fl::Renderer> renderer;
};

TEST_F(StrandPictureTest, AConeUnderASoftServeNozzleCarriesAStrand) {
  const float z = 12;
  Machine(true, z);
  ColumnOf(7);
  // The front of the column has gone under the nozzle and on; cones are still passing.
  RunTo(z - 3.5f);
  fl::GameObject* under = nullptr;
  for (const auto& s : crowd->soldiers)
    if (s && std::abs(s->transform().position().z - z) < 0.4f) under = s.get();
  ASSERT_NE(under, nullptr);
  EXPECT_TRUE(UnitOf(under).hasSoftServe);
  Look({2.8f, 2.2f, z - 0.4f}, {0, 1.2f, z + 0.9f});
  const Shot shot = Draw();
  Save(shot, "strand_under_nozzle.png");

  const StrandPixels strands = StrandsIn(shot);
  EXPECT_GT(strands.count, kW * kH / 100) << "strands on the cones are plain to see";
  ExpectSoftServe(strands);
}

TEST_F(StrandPictureTest, AContinuousStrandLiesOverTheColumnAndGoesWithItWhenItSteers) {
  const float z = 8;
  Machine(false, z);
  ColumnOf(9);
  RunTo(z + 0.5f);  // the whole column has passed under the nozzle
  const auto strands = Strands();
  ASSERT_FALSE(strands.empty());
  auto* follower = strands[0]->GetComponent<SplineUpdater>();
  ASSERT_NE(follower, nullptr);
  std::set<const fl::Transform*> under;
  for (const auto& t : follower->transforms)
    under.insert(t.get());
  EXPECT_GE(under.size(), 6u) << "one strand over most of the column";

  // From behind and above, following the column along the track but not across it.
  auto lookAtColumn = [&] {
    const float lz = leader->transform().position().z;
    Look({0, 5.5f, lz - 1.5f}, {0, 0.8f, lz + 3.8f});
  };
  lookAtColumn();
  const Shot straight = Draw();
  Save(straight, "strand_over_column.png");
  const StrandPixels before = StrandsIn(straight);
  EXPECT_GT(before.count, kW * kH / 100);
  ExpectSoftServe(before);
  EXPECT_GT(before.highY - before.lowY, kH / 4.0f) << "it runs far along the column";

  // A drag to the right: the column bends after its leader.
  int frame = 0;
  onInput = [&](int) {
    ++frame;
    if (frame == 1) fl::Input::Press({kW / 2.0f, 400});
    if (frame > 1 && frame <= 13) fl::Input::Move({kW / 2.0f + 12.0f * float(frame - 1), 400});
  };
  Frames(40);
  onInput = nullptr;
  const float x = crowd->soldiers.back()->transform().position().x;
  ASSERT_GT(x, 1.0f) << "the front of the column has followed the leader over";
  lookAtColumn();
  const Shot steered = Draw();
  Save(steered, "strand_over_steered_column.png");
  const StrandPixels after = StrandsIn(steered);
  EXPECT_GT(after.count, before.count / 2) << "still there";
  ExpectSoftServe(after);
  EXPECT_GT(after.meanX - before.meanX, kW / 10.0f) << "over to the right with the cones";
}

}  // namespace
}  // namespace columntest

// What a player sees of the strands: a cone under a soft-serve nozzle carries a strand, and a
// continuous strand lies over the column and goes with it when it steers. Each picture is
// compared with the same frame drawn without the strands (strand_*.png next to the binary).
#include <set>

#include "tests/game/icecream/PictureFixture.h"

namespace columntest {
namespace {

class StrandPictureTest : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    Boot(2);  // the cream flavour of soft serve
    // The interface covers the track; these pictures are of the track alone.
    if (fl::GameObject* canvas = fl::GameObject::Find("Canvas")) canvas->SetActive(false);
    SceneController::levelActive = true;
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
  // What the strands add to this frame.
  Changed StrandsIn(const Shot& with) { return Changed::Between(with, DrawWithout(Strands())); }
  // The strands are drawn in soft serve: its colour, lit brighter or darker but not shifted.
  void ExpectSoftServe(const Changed& p) {
    const fl::Color cream = loader->MaterialNamed("SoftServe")->color;
    const float k = (p.mean.r + p.mean.g + p.mean.b) / (cream.r + cream.g + cream.b);
    EXPECT_GT(k, 0.55f);
    EXPECT_NEAR(p.mean.r, k * cream.r, 0.08f);
    EXPECT_NEAR(p.mean.g, k * cream.g, 0.08f);
    EXPECT_NEAR(p.mean.b, k * cream.b, 0.08f);
  }
  MachineController* Machine(bool separate, float z) {
    fl::GameObject* m = Place("templates/machine_softserve", {0, 0, z});
    auto* machine = m->GetComponent<MachineController>();
    machine->separate = separate;
    return machine;
  }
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

  const Changed strands = StrandsIn(shot);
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
  const Changed before = StrandsIn(straight);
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
  const Changed after = StrandsIn(steered);
  EXPECT_GT(after.count, before.count / 2) << "still there";
  ExpectSoftServe(after);
  EXPECT_GT(after.meanX - before.meanX, kW / 10.0f) << "over to the right with the cones";
}

}  // namespace
}  // namespace columntest

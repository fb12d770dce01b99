// A frame of level 12's battle as `frostline run --bot greedy` plays it, drawn as screenshots
// are (phone resolution, 4x multisampling) twice: with small round parts drawn with fewer
// sides, and with every part's full mesh. The first asks for far fewer triangles and looks the
// same: only a few pixels along some outlines change, and only a little. Both pictures are
// written next to the test binary for a look by eye.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/HeadlessGame.h"
#include "app/Presenter.h"
#include "engine/core/World.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "game/base/Column.h"
#include "game/combat/Battlefield.h"

namespace {

constexpr int kW = 1080, kH = 1920, kSamples = 4;
constexpr int kLevels = 12, kBattleFrame = 23050;

struct Picture {
  std::vector<uint8_t> rgb;
  int64_t triangles = 0;
};

// Plays to the battle frame and draws it both ways.
class BothWays final : public Presenter {
 public:
  bool Attach(fl::World& world) override {
    world_ = &world;
    std::string error;
    context_ = fl::OffscreenContext::Create(error);
    if (!context_) {
      std::cerr << error << '\n';
      return false;
    }
    target_ = std::make_unique<fl::Framebuffer>(kW, kH, kSamples);
    renderer_ = std::make_unique<fl::Renderer>(FROSTLINE_CONTENT_DIR);
    return true;
  }
  bool AfterFrame() override {
    if (++frames_ < kBattleFrame) return true;
    const Column* column = world_->FindObjectOfType<Column>();
    const Battlefield* field = world_->GetSystem<Battlefield>();
    inBattle = column && field && field->Undecided(*column);
    detailed = Draw(true);
    full = Draw(false);
    return false;
  }
  bool RunsUntilClosed() const override { return false; }
  int Finish() override { return 0; }

  bool inBattle = false;
  Picture detailed, full;

 private:
  Picture Draw(bool levelOfDetail) {
    renderer_->SetLevelOfDetail(levelOfDetail);
    target_->Bind();
    renderer_->Draw(*world_, kW, kH);
    Picture p;
    p.triangles = renderer_->counts().triangles;
    target_->ReadRgb(p.rgb);
    return p;
  }

  fl::World* world_ = nullptr;
  int frames_ = 0;
  // Declared in this order, they go renderer first, context last.
  std::unique_ptr<fl::OffscreenContext> context_;
  std::unique_ptr<fl::Framebuffer> target_;
  std::unique_ptr<fl::Renderer> renderer_;
};

TEST(BattleDetailTest, SmallRoundPartsWithFewerSidesLeaveTheBattleLookingTheSame) {
  const auto data = std::filesystem::temp_directory_path() /
                    ("frostline_battle_detail_" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  RunOptions o;
  o.content = FROSTLINE_CONTENT_DIR;
  o.dataDir = data;
  o.bot = "greedy";
  o.levels = kLevels;
  o.frames = kBattleFrame;
  BothWays both;
  o.presenter = &both;
  std::streambuf* out = std::cout.rdbuf(nullptr);
  RunHeadless(o);
  std::cout.rdbuf(out);
  std::filesystem::remove_all(data);
  ASSERT_TRUE(both.inBattle) << "frame " << kBattleFrame << " is no longer in a battle";

  const std::filesystem::path here = BATTLE_PICTURES;
  fl::WritePng(here / "battle_detail.png", kW, kH, both.detailed.rgb);
  fl::WritePng(here / "battle_full.png", kW, kH, both.full.rgb);
  EXPECT_LT(both.detailed.triangles, both.full.triangles * 6 / 10);

  // Compared channel by channel: the mean change, and the pixels that change by more than a
  // tenth of the range (an outline pixel taken by the background, or the other way round).
  int64_t sum = 0;
  int changed = 0;
  for (size_t i = 0; i < both.full.rgb.size(); i += 3) {
    int d = 0;
    for (size_t c = 0; c < 3; ++c)
      d = std::max(d, std::abs(int(both.detailed.rgb[i + c]) - int(both.full.rgb[i + c])));
    sum += d;
    if (d > 25) ++changed;
  }
  const double pixels = double(kW) * kH;
  EXPECT_LT(double(sum) / pixels, 0.2) << "of 255, on the mean";
  EXPECT_LT(changed, pixels * 0.0025) << "pixels that change by more than 25 of 255";
}

}  // namespace

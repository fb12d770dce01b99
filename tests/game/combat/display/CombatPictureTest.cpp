// What a player sees of the soldiers: a soldier in the column with a sword and a shield,
// soldiers lying across a bridge's planks, a battle against enemies, the boss with its health
// bar. Each scene is played by the game's own code from the content's templates, then drawn
// off-screen; the pictures are kept next to the test (combat_*.png) for a look by eye.
#include <iostream>

#include "engine/core/Camera.h"
#include "engine/graphics/DirectionalLight.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "tests/game/combat/CombatFixture.h"

namespace combattest {
namespace {

struct Rgb {
  int r, g, b;
};

class CombatPictureTest : public CombatTest {
 protected:
  static constexpr int kW = 360, kH = 480;

  void SetUp() override {
    CombatTest::SetUp();
    std::string error;
    context = fl::OffscreenContext::Create(error);
    ASSERT_NE(context, nullptr) << error;
    renderer = std::make_unique<fl::Renderer>(loader->root());
    fl::GameObject* sun = world->CreateObject("Sun");
    sun->transform().localRotation = fl::math::Euler(50, -30, 0);
    auto* light = sun->AddComponent<fl::DirectionalLight>();
    light->intensity = 0.7f;
    light->ambient = {0.52f, 0.55f, 0.62f, 1};
    eye = world->CreateObject("Camera");
    camera = eye->AddComponent<fl::Camera>();
    camera->backgroundColor = {0.66f, 0.86f, 1, 1};
  }
  void TearDown() override {
    renderer.reset();
    context.reset();
    CombatTest::TearDown();
  }

  void Look(Vector3 from, Vector3 at, float fieldOfView = 40) {
    eye->transform().localPosition = from;
    eye->transform().localRotation = fl::math::LookRotation(at - from);
    camera->fieldOfView = fieldOfView;
  }
  // The track's look with its floor, from z0 to z1.
  void Track(float z0, float z1) {
    for (float z = z0; z < z1; z += 10) {
      fl::GameObject* g = Place("templates/ground_chunk", {0, -0.1f, z + 5});
      g->transform().localScale = {5, 0.2f, 10};
    }
  }
  void Draw(const char* file) {
    fl::Framebuffer target(kW, kH, 4);
    target.Bind();
    renderer->Draw(*world, kW, kH);
    target.ReadRgb(pixels);
    const std::filesystem::path path = std::filesystem::current_path() / file;
    ASSERT_TRUE(fl::WritePng(path, kW, kH, pixels)) << path;
    std::cout << "saved " << path.string() << '\n';
  }
  Rgb At(int x, int y) const {  // from the bottom left
    const size_t i = (size_t(y) * kW + size_t(x)) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  int Count(const std::function<bool(Rgb)>& test, int x0 = 0, int y0 = 0, int x1 = kW,
            int y1 = kH) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        n += test(At(x, y)) ? 1 : 0;
    return n;
  }
  // Where a point of the scene lands in the picture, in pixels from the bottom left.
  fl::Vector2 OnPicture(Vector3 p) const {
    const glm::mat4 view = eye->transform().worldToLocalMatrix();
    const Vector3 v = view * glm::vec4(p, 1);
    const float f = 1 / std::tan(camera->fieldOfView * fl::math::Deg2Rad / 2);
    const float aspect = float(kW) / float(kH);
    return {(v.x * f / aspect / v.z * 0.5f + 0.5f) * kW, (v.y * f / v.z * 0.5f + 0.5f) * kH};
  }

  // Colours as the sun and the ambient light leave them: the hue of the material, any brightness.
  // (The sky is a paler blue: a soldier's tunic is dark in red and green.)
  static bool TunicBlue(Rgb c) { return c.b > 110 && c.r < 110 && c.g < 150 && c.b > c.g + 50; }
  static bool EnemyRed(Rgb c) { return c.r > 110 && c.r > c.g + 70 && c.r > c.b + 70; }
  // Gold in sun or shade; the cones are a browner yellow, with more blue in it.
  static bool Gold(Rgb c) {
    return c.r > 120 && c.b < c.r * 3 / 10 && c.g > c.r * 55 / 100 && c.g < c.r * 9 / 10;
  }
  // Pixels that differ between two pictures.
  int Changed(const std::vector<uint8_t>& other) const {
    int n = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3)
      n += std::max({std::abs(pixels[i] - other[i]), std::abs(pixels[i + 1] - other[i + 1]),
                     std::abs(pixels[i + 2] - other[i + 2])}) > 40
               ? 1
               : 0;
    return n;
  }
  static bool BarRed(Rgb c) { return c.r > 200 && c.g < 90 && c.b < 90; }

  std::unique_ptr<fl::OffscreenContext> context;
  std::unique_ptr<fl::Renderer> renderer;
  fl::GameObject* eye = nullptr;
  fl::Camera* camera = nullptr;
  std::vector<uint8_t> pixels;
};

TEST_F(CombatPictureTest, ASoldierInTheColumnCarriesItsSwordAndShield) {
  Track(-10, 30);
  SoldierController* s = Soldier({0, 0, 0});
  crowd->AddSoldier(&s->gameObject());
  Join("Ahead");
  s->swordLvl = 1;
  s->shieldLvl = 3;
  s->UpdateGear(false, -1);
  Frames(20);  // the column runs on with it
  const Vector3 at = s->transform().position();
  // From the front and a little to its left, at chest height: its left hand holds the golden
  // shield towards us, its right the sword.
  Look(at + Vector3(-1.3f, 0.9f, 2.5f), at + Vector3(0, 0.55f, 0), 32);
  Draw("combat_soldier_gear.png");
  const std::vector<uint8_t> armed = pixels;
  EXPECT_GT(Count(TunicBlue), 2000) << "the soldier fills the middle of the picture";
  EXPECT_GT(Count(Gold), 500) << "the shield";

  // Without the sword the picture loses the blade; without the shield, the gold as well.
  s->swordHolder->gameObject().SetActive(false);
  Draw("combat_soldier_shield.png");
  EXPECT_GT(Changed(armed), 120) << "the sword";
  s->shieldHolder->gameObject().SetActive(false);
  Draw("combat_soldier_bare.png");
  EXPECT_LT(Count(Gold), 20);
  EXPECT_GT(Changed(armed), 1500) << "sword and shield";
}

TEST_F(CombatPictureTest, SoldiersLieAcrossThePlanksOfABridge) {
  // Floor up to the pit and after it; the pit's dark look; a zone; three planks.
  Track(-10, 10);
  for (float z = 13.2f; z < 40; z += 10) {
    fl::GameObject* g = Place("templates/ground_chunk", {0, -0.1f, z + 5});
    g->transform().localScale = {5, 0.2f, 10};
  }
  fl::GameObject* pit = Place("templates/chasm", {0, 0, 11.6f});
  pit->transform().localScale = {1, 1, 3.2f};
  fl::GameObject* zoneObject = Place("templates/bridge_zone", {0, 0, 11.35f});
  zoneObject->transform().localScale = {6, 2, 3.7f};
  std::vector<fl::GameObject*> planks;
  for (int i = 0; i < 4; ++i)
    planks.push_back(Place("templates/bridge_slot", {0, -0.5f, 10.4f + 0.8f * float(i)}));
  for (int i = 0; i < 3; ++i)
    crowd->AddSoldier(&Soldier({0, 0, 0})->gameObject());
  Frames(200);
  int lying = 0;
  for (fl::GameObject* p : planks)
    lying += p->layer == Layers().takenBridgeSlot ? 1 : 0;
  ASSERT_EQ(lying, 3);
  // From above the pit's near edge, looking across it.
  Look({2.6f, 3.2f, 8.2f}, {0, 0, 11.4f}, 38);
  Draw("combat_bridge.png");
  // A blue tunic over the middle of each plank taken, none over the fourth.
  for (int i = 0; i < 4; ++i) {
    const fl::GameObject* p = planks[size_t(i)];
    const fl::Vector2 middle = OnPicture(p->transform().position() + Vector3(0, 0.5f, 0.3f));
    const int blue = Count(TunicBlue, int(middle.x) - 25, int(middle.y) - 12, int(middle.x) + 25,
                           int(middle.y) + 12);
    if (i < 3)
      EXPECT_GT(blue, 150) << "a soldier lies on plank " << i;
    else
      EXPECT_EQ(blue, 0) << "the fourth plank is free";
  }
}

TEST_F(CombatPictureTest, SoldiersFightEnemiesInTheBattle) {
  Track(-10, 40);
  for (int i = 0; i < 6; ++i)
    Fighter({-1.5f + 0.6f * float(i), 0, 2 + 0.5f * float(i % 2)}, i % 3, i % 2, 1);
  for (int i = 0; i < 5; ++i) {
    EnemyController* e = Enemy({-1.2f + 0.6f * float(i), 0, 8});
    e->Activate();
  }
  Frames(150);  // they have met
  Look({0, 6, -3}, {0, 0, 6}, 45);
  Draw("combat_battle.png");
  const int blue = Count(TunicBlue), red = Count(EnemyRed);
  EXPECT_GT(blue, 1500) << "the soldiers";
  EXPECT_GT(red, 700) << "the enemies";
  // Both sides are in the same part of the picture: they fight, they do not stand apart.
  auto meanY = [this](const std::function<bool(Rgb)>& test) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (test(At(x, y))) sum += y, ++n;
    return n ? sum / n : -1;
  };
  EXPECT_NEAR(meanY(TunicBlue), meanY(EnemyRed), kH * 0.12);
}

TEST_F(CombatPictureTest, TheBossCarriesItsHealthBarOverItsHead) {
  Track(-10, 40);
  BossController* b = Boss({0, 0, 6});
  Pin(b);
  Frames(2);
  Look({0, 3.5f, -1}, {0, 1.8f, 6}, 40);
  Draw("combat_boss_full.png");
  const fl::Vector2 head = OnPicture(b->bar->position());
  const int band0 = int(head.y) - 6, band1 = int(head.y) + 30;
  const int full = Count(BarRed, 0, band0, kW, band1);
  ASSERT_GT(full, 800) << "the bar shows over the boss's head";
  // Hurt to 60%, the bar is 60% as long.
  b->health = b->maxHealth * 6 / 10;
  Frames(1);
  Draw("combat_boss.png");
  const int hurt = Count(BarRed, 0, band0, kW, band1);
  EXPECT_NEAR(float(hurt) / float(full), 0.6f, 0.06f);
}

}  // namespace
}  // namespace combattest

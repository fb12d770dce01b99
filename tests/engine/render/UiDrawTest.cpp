#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "tests/CaseName.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/PngHeader.h"

using namespace fl;
using fl::testing::OffscreenFixture;
using fl::testing::Rgb;
using fl::testing::UiFixture;

namespace {

// A 270 x 480 screen shows the 1080 x 1920 reference layout at a quarter of its size, over a
// black full-screen image and no camera.
class UiDrawTest : public ::testing::Test, protected UiFixture {
 protected:
  static void SetUpTestSuite() {
    std::filesystem::create_directories(OffscreenFixture::contentRoot() / "sprites");
    ASSERT_TRUE(RedTop(OffscreenFixture::contentRoot() / "sprites" / "redtop.png"));
  }
  // A 2 x 2 picture: red on top, blue below (rows are given bottom first).
  static bool RedTop(const std::filesystem::path& file) {
    const std::vector<uint8_t> rgb = {0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0};
    return WritePng(file, 2, 2, rgb);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(OffscreenFixture::contentRoot()); }

  UiDrawTest() {
    GameObject* back = world.CreateObject("Back", &canvasObject->transform());
    back->AddComponent<Image>()->color = {0, 0, 0, 1};
    screen = std::make_unique<OffscreenFixture>();
  }

  // The element's rectangle on the 270 x 480 screen, in whole pixels.
  struct Box {
    int x0, y0, x1, y1;
  };
  Box Pixels(Vector2 anchor, Vector2 size, Vector2 offset = {0, 0}) {
    const float k = 0.25f;
    const Vector2 c = anchor * Vector2(270, 480) + offset * k;
    return {int(c.x - size.x * k / 2), int(c.y - size.y * k / 2), int(c.x + size.x * k / 2),
            int(c.y + size.y * k / 2)};
  }
  int BrightInside(const Box& b, int threshold = 128) {
    return screen->CountBright(b.x0, b.y0, b.x1, b.y1, threshold);
  }
  int BrightOutside(const Box& b, int threshold = 128) {
    return screen->CountBright(0, 0, 270, 480, threshold) - BrightInside(b, threshold);
  }
  Text* Label(const char* name, Transform* parent, Vector2 size, const char* text, int fontSize) {
    GameObject* o = Element(name, parent, {.5f, .5f}, size);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    return t;
  }

  std::unique_ptr<OffscreenFixture> screen;
};

TEST_F(UiDrawTest, TextIsDrawnInsideItsRectangle) {
  Label("Level", nullptr, {600, 300}, "LEVEL 12", 120);
  screen->Draw(world);
  const Box box = Pixels({.5f, .5f}, {600, 300});
  EXPECT_GT(BrightInside(box), 150);
  EXPECT_EQ(BrightOutside(box), 0);
}

TEST_F(UiDrawTest, TooLongATextShrinksToItsRectangle) {
  Label("Long", nullptr, {400, 200}, "HOLD AND DRAG", 120);
  screen->Draw(world);
  const Box box = Pixels({.5f, .5f}, {400, 200});
  EXPECT_GT(BrightInside(box), 60);
  EXPECT_EQ(BrightOutside(box), 0);
}

TEST_F(UiDrawTest, GroupAlphaFadesEverythingInside) {
  GameObject* group = world.CreateObject("Group", &canvasObject->transform());
  auto* g = group->AddComponent<CanvasGroup>();
  GameObject* tile = Element("Tile", &group->transform(), {.5f, .5f}, {400, 400});
  tile->AddComponent<Image>()->color = {1, 1, 1, 1};
  const int cx = 135, cy = 240;
  struct {
    float alpha;
    int expected;
  } cases[] = {{1, 255}, {0.5f, 128}, {0, 0}};
  for (const auto& c : cases) {
    g->alpha = c.alpha;
    screen->Draw(world);
    EXPECT_NEAR(screen->At(cx, cy).g, c.expected, 3) << c.alpha;
  }
}

TEST_F(UiDrawTest, TextStaysReadableInTheFrameAPictureIsFirstLoaded) {
  Label("Level", nullptr, {600, 300}, "LEVEL 12", 120);
  // Loading the picture while the interface draws must not take the font's place.
  GameObject* o = Element("Picture", nullptr, {.5f, .2f}, {400, 200});
  o->AddComponent<Image>()->sprite.name = "redtop";
  const Box box = Pixels({.5f, .5f}, {600, 300});
  const auto white = [&] {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        const Rgb p = screen->At(x, y);
        n += std::min({p.r, p.g, p.b}) > 200 ? 1 : 0;
      }
    return n;
  };
  screen->Draw(world);
  const int first = white();
  screen->Draw(world);
  EXPECT_GT(first, 100);
  EXPECT_EQ(first, white()) << "the first frame drew the text with another picture";
}

struct ImageCase {
  const char* what;
  const char* sprite;
  float fill;
  Rgb centre, leftQuarter, rightQuarter, corner;
};
void PrintTo(const ImageCase& c, std::ostream* os) {
  *os << c.what;
}

class UiImageTest : public UiDrawTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(UiImageTest, ImagesShowTheirPictureOrAPlainTile) {
  const ImageCase& c = GetParam();
  GameObject* o = Element("Tile", nullptr, {.5f, .5f}, {800, 400});
  auto* image = o->AddComponent<Image>();
  image->color = {1, 1, 1, 1};
  if (c.sprite) image->sprite.name = c.sprite;
  image->fillAmount = c.fill;
  screen->Draw(world);
  // The tile covers x 35..235 and y 190..290 of the screen.
  const auto same = [](Rgb a, Rgb b) {
    return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8;
  };
  const struct {
    const char* where;
    int x, y;
    Rgb expected;
  } probes[] = {{"centre", 135, 250, c.centre},
                {"left quarter", 80, 250, c.leftQuarter},
                {"right quarter", 190, 250, c.rightQuarter},
                {"corner", 36, 289, c.corner}};
  for (const auto& p : probes) {
    const Rgb got = screen->At(p.x, p.y);
    EXPECT_TRUE(same(got, p.expected))
        << c.what << ", " << p.where << ": " << got.r << " " << got.g << " " << got.b;
  }
}

const Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};

INSTANTIATE_TEST_SUITE_P(Cases, UiImageTest,
                         ::testing::Values(ImageCase{"no sprite: a sharp tile", nullptr, 1, kWhite,
                                                     kWhite, kWhite, kWhite},
                                           ImageCase{"a sprite with no picture: a rounded tile",
                                                     "nothing", 1, kWhite, kWhite, kWhite, kBlack},
                                           ImageCase{"filled to 40%", nullptr, 0.4f, kBlack, kWhite,
                                                     kBlack, kWhite}),
                         frostline::testing::ByWhat());

// A sprite that leads out of the content folder draws the plain tile, never the picture there;
// so does one whose header is larger than the limit, which is never decoded.
TEST_F(UiDrawTest, PicturesOutsideTheContentOrTooLargeAreNotDrawn) {
  namespace fs = std::filesystem;
  const fs::path sprites = OffscreenFixture::contentRoot() / "sprites";
  const fs::path outside = OffscreenFixture::contentRoot().string() + "_outside";
  fs::create_directories(outside);
  ASSERT_TRUE(RedTop(outside / "redtop.png"));
  fs::create_symlink(outside / "redtop.png", sprites / "linked.png");
  std::ofstream(sprites / "huge.png", std::ios::binary) << fltest::PngHeader(5000, 5000);
  std::vector<std::string> warnings;
  const int listening = Log::AddListener([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Warning) warnings.push_back(m);
  });
  const struct {
    std::string sprite;
    std::string warning;
  } cases[] = {
      {"../../" + outside.filename().string() + "/redtop",
       "picture not drawn: sprites/../../" + outside.filename().string() +
           "/redtop.png: expected a picture inside the content folder"},
      {"linked",
       "picture not drawn: sprites/linked.png: expected a picture inside the content folder"},
      {"huge",
       "picture not drawn: sprites/huge.png: expected a picture of at most 4096x4096 pixels "
       "(sprites/huge.png is 5000x5000)"},
      {"redtop", ""},  // the same picture inside is drawn
  };
  auto* image = Element("Tile", nullptr, {.5f, .5f}, {800, 400})->AddComponent<Image>();
  image->color = {1, 1, 1, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sprite);
    warnings.clear();
    image->sprite.name = c.sprite;
    screen->Draw(world);
    // Near the tile's top edge: red where the picture is drawn, white on the plain tile.
    const Rgb top = screen->At(135, 285);
    if (c.warning.empty()) {
      EXPECT_GT(top.r, 200);
      EXPECT_LT(top.g, 50);
      EXPECT_TRUE(warnings.empty());
    } else {
      EXPECT_GT(std::min({top.r, top.g, top.b}), 240);
      EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
    }
  }
  Log::RemoveListener(listening);
  fs::remove_all(outside);
}

TEST_F(UiDrawTest, APictureIsNotUpsideDown) {
  GameObject* o = Element("Tile", nullptr, {.5f, .5f}, {800, 800});
  o->AddComponent<Image>()->sprite.name = "redtop";
  screen->Draw(world);
  // Between the texel centres the picture blends; near the top and bottom edges it does not.
  EXPECT_GT(screen->At(135, 330).r, 200);
  EXPECT_LT(screen->At(135, 330).b, 50);
  EXPECT_GT(screen->At(135, 150).b, 200);
  EXPECT_LT(screen->At(135, 150).r, 50);
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

using namespace fl;

namespace {

class GraphicsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("fl_graphics_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "templates");
    Write("materials.json", R"({"Cone": {"color": "#D7A35B"}})");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(dir / file) << text;
  }

  std::filesystem::path dir;
  World world;
};

TEST_F(GraphicsContentTest, LoadsLooksFromContentAndCopiesThemWithTemplates) {
  Write("templates/visual.json", R"({"name": "Look", "components": [
      {"type": "MeshRenderer", "mesh": "cone", "material": {"material": "Cone"},
       "color": [1, 0.5, 1]}]})");
  Write("scene.json", R"({"objects": [
      {"instance": "templates/visual", "name": "A"},
      {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
       "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120]}]}]})");
  ContentLoader loader(world, dir);
  loader.BuildScene("scene.json");
  const auto* r = world.Find("A")->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->mesh, PrimitiveType::Cone);
  EXPECT_EQ(r->DrawnMesh(), PrimitiveMesh(PrimitiveType::Cone));
  const Color c = r->DrawnColor();
  EXPECT_NEAR(c.r, 0xD7 / 255.0f, 1e-6f);
  EXPECT_NEAR(c.g, 0xA3 / 255.0f * 0.5f, 1e-6f);
  const auto* rt = world.Find("Label")->GetComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->sizeDelta, Vector2(0, 120));
  EXPECT_EQ(rt->anchorMax, Vector2(1, 1));

  GameObject* copy = Instantiate(*world.Find("A"));
  const auto* copied = copy->GetComponent<MeshRenderer>();
  EXPECT_EQ(copied->mesh, PrimitiveType::Cone);
  EXPECT_EQ(copied->material.get(), r->material.get());
}

TEST_F(GraphicsContentTest, AnUnknownShapeIsReportedWhereItIsWritten) {
  Write("scene.json", R"({"objects": [{"name": "A", "components": [
      {"type": "MeshRenderer", "mesh": "pyramid"}]}]})");
  ContentLoader loader(world, dir);
  try {
    loader.BuildScene("scene.json");
    FAIL() << "the scene loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "scene.json");
    EXPECT_EQ(e.pointer(), "/objects/0/components/0/mesh");
    EXPECT_NE(e.expected().find("\"cone\""), std::string::npos) << e.expected();
  }
}

TEST_F(GraphicsContentTest, AWorldCanvasIsDeclaredInContentLikeAnyOtherComponent) {
  Write("templates/bar.json", R"({"name": "Bar", "transform": {"scale": [0.01, 0.01, 0.01]},
      "components": [{"type": "Canvas", "renderMode": "world", "faceCamera": true},
                     {"type": "RectTransform", "sizeDelta": [200, 30]}]})");
  Write("scene.json", R"({"objects": [{"name": "Boss", "children": [
      {"instance": "templates/bar"}]}, {"name": "Hud", "components": [{"type": "Canvas"}]},
      {"name": "Sign", "components": [{"type": "Canvas", "renderMode": "label"}]}]})");
  ContentLoader loader(world, dir);
  loader.BuildScene("scene.json");
  const auto* bar = world.Find("Bar")->GetComponent<Canvas>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->renderMode, CanvasRenderMode::World);
  EXPECT_TRUE(bar->faceCamera);
  EXPECT_EQ(world.Find("Hud")->GetComponent<Canvas>()->renderMode, CanvasRenderMode::Screen);
  EXPECT_EQ(world.Find("Sign")->GetComponent<Canvas>()->renderMode, CanvasRenderMode::Label);

  Write("bad.json", R"({"objects": [{"name": "A", "components": [
      {"type": "Canvas", "renderMode": "overlay"}]}]})");
  try {
    loader.BuildScene("bad.json");
    FAIL() << "the scene loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.pointer(), "/objects/0/components/0/renderMode");
    EXPECT_EQ(e.expected(), "\"screen\", \"world\" or \"label\"");
  }
}

TEST_F(GraphicsContentTest, ARunTimeMeshReplacesTheShapeUntilItIsCleared) {
  MeshRenderer r;
  auto built = std::make_shared<Mesh>();
  r.SetMesh(built);
  EXPECT_EQ(r.DrawnMesh(), built);
  r.SetMesh(nullptr);
  EXPECT_EQ(r.DrawnMesh(), PrimitiveMesh(PrimitiveType::Box));
}

}  // namespace

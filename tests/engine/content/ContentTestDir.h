#pragma once
// A content folder of its own per test, in the temporary directory, and a world to build into.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLoader.h"

class ContentTestDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("fl_content_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "templates");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void Write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories((dir / file).parent_path());
    std::ofstream(dir / file) << text;
  }
  // Builds `scene` as scene.json and returns the error it must raise.
  fl::ContentError BuildExpectingError(const std::string& scene) {
    Write("scene.json", scene);
    fl::ContentLoader loader(world, dir);
    try {
      loader.BuildScene("scene.json");
    } catch (const fl::ContentError& e) {
      return e;
    }
    ADD_FAILURE() << "the scene loaded";
    return fl::ContentError("", "", "");
  }

  std::filesystem::path dir;
  fl::World world;
};

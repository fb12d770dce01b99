// Declaring a type is all it takes for content to name it: every FL_DEFINE_TYPE in the engine,
// the integration layer and the game must be found by its class name in a program that links
// them, with no list kept by hand anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace {

std::set<std::string> DefinedTypes() {
  std::set<std::string> names;
  const std::regex define(R"(FL_DEFINE_TYPE\(\s*(?:[A-Za-z_]\w*::)*([A-Za-z_]\w*)\s*\))");
  for (const char* folder : {"engine", "integration", "game"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(SOURCE_ROOT) / folder)) {
      if (entry.path().extension() != ".cpp") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator it(source.begin(), source.end(), define), end; it != end; ++it)
        names.insert((*it)[1]);
    }
  }
  return names;
}

TEST(TypeRegistryTest, EveryDefinedTypeIsFoundByItsName) {
  const std::set<std::string> defined = DefinedTypes();
  ASSERT_GT(defined.size(), 30u) << "the scan of the source tree found too little to mean much";
  int creatable = 0;
  for (const std::string& name : defined) {
    const fl::TypeInfo* type = fl::TypeInfo::Find(name);
    ASSERT_NE(type, nullptr) << name << " is defined but content cannot name it";
    EXPECT_EQ(type->name, name);
    if (type->create) {
      ++creatable;
      auto made = type->create();
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(&made->Type(), type) << name;
    }
  }
  EXPECT_GT(creatable, 20);
}

TEST(TypeRegistryTest, NoTwoTypesShareAName) {
  EXPECT_TRUE(fl::TypeInfo::ClashingNames().empty())
      << "first clash: " << fl::TypeInfo::ClashingNames().front();
}

TEST(TypeRegistryTest, ContentOnlyTypesMakeItIntoTheProgram) {
  // Nothing in this test's code names these; only content does.
  for (const char* name : {"LookAtCam", "Wiggle", "Confetti", "Example"})
    EXPECT_NE(fl::TypeInfo::Find(name), nullptr) << name;
}

}  // namespace

// The pointer a reader reports must lead back to the value it read, whatever its keys hold.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/JsonCursor.h"
#include "tests/CaseName.h"
#include "tests/engine/content/ContentTestDir.h"

using namespace fl;

namespace {

using Step = std::variant<std::string, std::size_t>;

struct CursorCase {
  const char* what;
  std::vector<Step> steps;
  std::string pointer;
};

class JsonCursorTest : public ::testing::TestWithParam<CursorCase> {};

TEST_P(JsonCursorTest, NamesThePathItWalkedAndThePointerFindsTheValue) {
  const CursorCase& c = GetParam();
  JsonCursor cursor;
  // A document with a value at the end of the steps, to follow the pointer back to it.
  nlohmann::json document;
  nlohmann::json* at = &document;
  for (const Step& step : c.steps) {
    if (const auto* key = std::get_if<std::string>(&step)) {
      cursor.Push(*key);
      at = &(*at)[*key];
    } else {
      const std::size_t index = std::get<std::size_t>(step);
      cursor.Push(index);
      for (std::size_t i = 0; i < index; ++i)
        (*at)[i] = "another";
      at = &(*at)[index];
    }
  }
  *at = "here";
  ASSERT_EQ(cursor.Pointer(), c.pointer);
  EXPECT_EQ(document.at(nlohmann::json::json_pointer(cursor.Pointer())), "here");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonCursorTest,
    ::testing::Values(
        CursorCase{"nothing pushed is the whole file", {}, ""},
        CursorCase{"plain keys and indices",
                   {"objects", std::size_t(2), "components", std::size_t(0)},
                   "/objects/2/components/0"},
        CursorCase{"a slash inside a key", {"tracks", "Body/ArmR"}, "/tracks/Body~1ArmR"},
        CursorCase{"a tilde inside a key", {"a~b"}, "/a~0b"},
        CursorCase{"a tilde before a one stays a tilde", {"~1"}, "/~01"},
        CursorCase{"a slash before a zero stays a slash", {"/0"}, "/~10"},
        CursorCase{"only slashes and tildes", {"//~"}, "/~1~1~0"},
        CursorCase{"an empty key", {"", "x"}, "//x"},
        CursorCase{"a key of digits inside an object", {"7", "8"}, "/7/8"},
        CursorCase{
            "arrays inside arrays", {std::size_t(1), std::size_t(0), std::size_t(3)}, "/1/0/3"},
        CursorCase{"keys with slashes between nested arrays",
                   {"a/b", std::size_t(1), "c~d", std::size_t(0), "e/~f"},
                   "/a~1b/1/c~0d/0/e~1~0f"}),
    frostline::testing::ByWhat());

TEST(JsonCursor, PopsBackToWhereItWasAndClearsToItsBase) {
  JsonCursor cursor("/states/0/events/1/args");
  cursor.Push(std::size_t(0));
  cursor.Push("in/out");
  EXPECT_EQ(cursor.Pointer(), "/states/0/events/1/args/0/in~1out");
  cursor.Pop();
  cursor.Push("time");
  EXPECT_EQ(cursor.Pointer(), "/states/0/events/1/args/0/time");
  cursor.Clear();
  EXPECT_EQ(cursor.Pointer(), "/states/0/events/1/args");
}

TEST(JsonCursor, FailsWithAContentErrorAtItsPointer) {
  JsonCursor cursor;
  cursor.Push("layers");
  cursor.Push(std::size_t(4));
  try {
    cursor.Fail("physics.json", "a layer name");
    FAIL() << "it returned";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "physics.json");
    EXPECT_EQ(e.pointer(), "/layers/4");
    EXPECT_STREQ(e.what(), "physics.json: at /layers/4: expected a layer name");
  }
}

using ContentCursorTest = ContentTestDir;

TEST_F(ContentCursorTest, TheLoaderEscapesAKeyItCannotLoad) {
  const ContentError e = BuildExpectingError(
      R"({"objects": [{"name": "A"}, {"name": "B", "transform": {"local/position~": [0, 0, 0]}}]})");
  EXPECT_EQ(e.file(), "scene.json");
  EXPECT_EQ(e.pointer(), "/objects/1/transform/local~1position~0");
  EXPECT_EQ(e.expected(), "a field of Transform");
}

}  // namespace

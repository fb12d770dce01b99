// What the content reader makes of a text: the same value nlohmann's own parser makes, or an
// error that names the file, the pointer of the value being read and what was wrong there.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"
#include "tests/CaseName.h"

using namespace fl;
using Json = nlohmann::json;

namespace {

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i)
    out += s;
  return out;
}

TEST(JsonFile, BuildsWhatTheLibrarysParserBuilds) {
  const std::string text = R"({"name": "Wall", "layer": -3, "mask": 18446744073709551615,
    "scale": [1.5, 2e-3, 0], "on": true, "off": false, "none": null, "empty": {}, "list": [],
    "nested": [[1, [2, {"deep": ["x", {"y": "z"}]}]], {}], "a/b~c": "\u00e9", "twice": 1,
    "twice": [2]})";
  const Json built = JsonFile::Parse(text, "wall.json");
  EXPECT_EQ(built, Json::parse(text));
  EXPECT_TRUE(built["layer"].is_number_integer() && !built["layer"].is_number_unsigned());
  EXPECT_TRUE(built["mask"].is_number_unsigned());
  EXPECT_TRUE(built["scale"][0].is_number_float());
  EXPECT_EQ(built["twice"], Json::array({2})) << "a key given twice takes its later value";
  EXPECT_EQ(JsonFile::Parse("7", "n.json"), 7) << "a bare value is a document too";
}

TEST(JsonFile, NestingUpToTheLimitLoads) {
  const size_t depth = JsonFile::kMaxDepth;
  const Json built = JsonFile::Parse(Repeat("[", depth) + Repeat("]", depth), "deep.json");
  const Json* at = &built;
  for (size_t i = 1; i < depth; ++i) {
    ASSERT_EQ(at->size(), 1u) << "at level " << i;
    at = &(*at)[0];
  }
  EXPECT_EQ(*at, Json::array());
}

struct BadText {
  const char* what;
  std::string text;
  std::string pointer;
  JsonFile::Problem::Kind kind;
  std::string expected;  // a piece of what was expected
};
void PrintTo(const BadText& c, std::ostream* os) {
  *os << c.what;
}

class JsonFileErrorTest : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonFileErrorTest, NamesTheFileAndThePointerOfTheValueBeingRead) {
  const BadText& c = GetParam();
  Json out = "untouched";
  const auto problem = JsonFile::TryParse(c.text, out);
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->kind, c.kind);
  EXPECT_EQ(problem->pointer, c.pointer);
  EXPECT_EQ(out, "untouched") << "a text that fails leaves nothing behind";
  try {
    JsonFile::Parse(c.text, "bad.json");
    FAIL() << "it parsed";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "bad.json");
    EXPECT_EQ(e.pointer(), c.pointer);
    EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
  }
}

using Kind = JsonFile::Problem::Kind;
const std::string kTooDeep = "arrays and objects nested at most 256 levels deep";

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFileErrorTest,
    ::testing::Values(
        BadText{"arrays one level deeper than the limit",
                Repeat("[", JsonFile::kMaxDepth + 1) + Repeat("]", JsonFile::kMaxDepth + 1),
                Repeat("/0", JsonFile::kMaxDepth), Kind::kTooDeep, kTooDeep},
        BadText{"too deep below a key with a slash, after two whole values",
                R"({"a": 1, "b/~": [0, [1], )" + Repeat("[", JsonFile::kMaxDepth - 1) +
                    Repeat("]", JsonFile::kMaxDepth - 1) + "]}",
                "/b~1~0/2" + Repeat("/0", JsonFile::kMaxDepth - 2), Kind::kTooDeep, kTooDeep},
        BadText{"objects too deep", Repeat(R"({"k": )", 300) + "1" + Repeat("}", 300),
                Repeat("/k", JsonFile::kMaxDepth), Kind::kTooDeep, kTooDeep},
        BadText{"the third value of an array", "[1, 2, x]", "/2", Kind::kSyntax,
                "well-formed JSON"},
        BadText{"inside the second of two arrays", "[[1], [2, }", "/1/1", Kind::kSyntax,
                "well-formed JSON"},
        BadText{"the value of a key", R"({"a": 1, "b": })", "/b", Kind::kSyntax,
                "well-formed JSON"},
        BadText{"a comma after the last key", R"({"a": {"b": 1,}})", "/a/b", Kind::kSyntax,
                "well-formed JSON"},
        BadText{"a text that ends early", R"({"a": [1, 2)", "/a/2", Kind::kSyntax,
                "well-formed JSON"},
        BadText{"something after the document", "{} {}", "", Kind::kSyntax, "well-formed JSON"},
        BadText{"a number past the range of a double", R"({"n": [0, -1e999]})", "/n/1",
                Kind::kNumberRange, "number overflow"}),
    frostline::testing::ByWhat());

TEST(JsonFile, TooDeepReadsAsAContentErrorWithFileAndPointer) {
  try {
    JsonFile::Parse(R"({"objects": [)" + Repeat("[", 300) + Repeat("]", 300) + "]}", "scene.json");
    FAIL() << "it parsed";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), "scene.json: at /objects" + Repeat("/0", 255) +
                                         ": expected arrays and objects nested at most 256 "
                                         "levels deep");
  }
}

}  // namespace

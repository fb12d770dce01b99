#include "engine/sdk/ParameterMap.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/sdk/FloatText.h"

namespace fl::sdk {
namespace {

TEST(ParameterMap, KeepsInsertionOrderAndRefusesARepeatedAdd) {
  ParameterMap map;
  EXPECT_TRUE(map.Add("b", 1));
  EXPECT_TRUE(map.Add("a", std::string("x")));
  EXPECT_FALSE(map.Add("b", 2));
  map.Set("b", true);  // replaced where it stands
  map.Set("c", 1.5f);  // new keys go last
  EXPECT_EQ(map.ToJson().dump(), R"({"b":true,"a":"x","c":1.5})");
}

TEST(ParameterMap, TextFormOfEachType) {
  EXPECT_EQ(ParameterMap::Text(std::string("levels")), "levels");
  EXPECT_EQ(ParameterMap::Text(-7), "-7");
  EXPECT_EQ(ParameterMap::Text(true), "True");
  EXPECT_EQ(ParameterMap::Text(false), "False");
  EXPECT_EQ(ParameterMap::Text(0.99f), "0.99");
}

TEST(ParameterMap, NonFiniteFloatsStayReadableInJson) {
  ParameterMap map;
  map.Add("n", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(map.ToJson().dump(), R"({"n":"NaN"})");
}

TEST(FloatText, ShortestInvariantFormWithSevenDigits) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.99f, "0.99"},       {2.0f, "2"},
      {0.1f, "0.1"},         {-0.5f, "-0.5"},
      {123.456f, "123.456"}, {1234567.8f, "1234568"},
      {1e7f, "1E+07"},       {1e-5f, "1E-05"},
      {0.0f, "0"},           {std::numeric_limits<float>::infinity(), "Infinity"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatText(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace fl::sdk

#pragma once
// Names for parameterised cases, so a run lists "Cases/UiImageTest.Draws/NoSpriteASharpTile"
// rather than an index or the bytes of the parameter.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace frostline::testing {

// A case's description as a test name: "a sprite with no picture: a rounded tile" becomes
// "ASpriteWithNoPictureARoundedTile" (letters and digits only, as gtest wants).
inline std::string CaseName(std::string_view what) {
  std::string name;
  bool wordStart = true;
  for (char c : what) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? char(std::toupper(u)) : c;
    wordStart = false;
  }
  return name.empty() ? "Unnamed" : name;
}

// The name generator of suites whose cases carry a `what`.
struct ByWhat {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.what);
  }
};

}  // namespace frostline::testing

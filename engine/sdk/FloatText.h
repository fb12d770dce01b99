#pragma once
// The text form of a float that the outside services expect: the shortest form with at most
// seven significant digits, a point as separator, no trailing zeros ("0.99", "2", "1E+07").
// Independent of the machine's locale.
#include <string>

namespace fl::sdk {

std::string FloatText(float value);

}  // namespace fl::sdk

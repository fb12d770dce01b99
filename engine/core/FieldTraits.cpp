#include "engine/core/FieldTraits.h"

#include <cstdlib>
#include <limits>

#include "engine/core/Json.h"

namespace fl {

namespace detail {

bool IsNull(const Json& v) {
  return v.is_null();
}

size_t ArraySize(const Json& v, LoadContext& ctx, const std::string& expected, size_t size) {
  if (!v.is_array() || (size != SIZE_MAX && v.size() != size)) ctx.Fail(expected);
  return v.size();
}

const Json& Element(const Json& v, size_t i) {
  return v[i];
}

void SetNull(Json& out) {
  out = nullptr;
}

void SetArray(Json& out) {
  out = Json::array();
}

Json& Append(Json& array) {
  array.push_back(nullptr);
  return array.back();
}

void SetFloats(Json& out, std::initializer_list<float> values) {
  if (values.size() == 1) {
    out = *values.begin();
    return;
  }
  out = Json::array();
  for (float v : values)
    out.push_back(v);
}

void SetReference(Json& out, uint32_t index) {
  out = Json{{"id", index}};
}

bool IsString(const Json& v) {
  return v.is_string();
}

std::string StringOf(const Json& v) {
  return v.is_string() ? v.get<std::string>() : std::string();
}

void SetString(Json& out, std::string_view text) {
  out = std::string(text);
}

float LoadNumber(const Json& v, LoadContext& ctx) {
  if (!v.is_number()) ctx.Fail("a number");
  const double d = v.get<double>();
  if (!(d >= -double(std::numeric_limits<float>::max()) &&
        d <= double(std::numeric_limits<float>::max())))
    ctx.Fail("a number from -3.4e38 to 3.4e38");
  return float(d);
}

IntegerValue ReadInteger(const Json& v) {
  IntegerValue n;
  if (v.is_number_unsigned()) {
    n.isInteger = true;
    n.unsignedValue = v.get<std::uint64_t>();
    n.isUnsigned = n.unsignedValue > std::uint64_t(std::numeric_limits<std::int64_t>::max());
    if (!n.isUnsigned) n.signedValue = std::int64_t(n.unsignedValue);
  } else if (v.is_number_integer()) {
    n.isInteger = true;
    n.signedValue = v.get<std::int64_t>();
  }
  return n;
}

void SetInteger(Json& out, std::int64_t value) {
  out = value;
}

void SetUnsigned(Json& out, std::uint64_t value) {
  out = value;
}

}  // namespace detail

void FieldTraits<bool>::Load(bool& out, const Json& v, LoadContext& ctx) {
  if (!v.is_boolean()) ctx.Fail("true or false");
  out = v.get<bool>();
}

void FieldTraits<bool>::Dump(const bool& v, Json& out) {
  out = v;
}

void FieldTraits<std::string>::Load(std::string& out, const Json& v, LoadContext& ctx) {
  if (!v.is_string()) ctx.Fail("a string");
  out = v.get<std::string>();
}

void FieldTraits<std::string>::Dump(const std::string& v, Json& out) {
  out = v;
}

void FieldTraits<Color>::Load(Color& out, const Json& v, LoadContext& ctx) {
  static const char* expected = "a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      ctx.Fail(expected);
    auto channel = [&](size_t i) {
      return float(std::strtol(s.substr(i, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    return;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) ctx.Fail(expected);
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    LoadContext::Scope s(ctx, i);
    c[i] = detail::LoadNumber(v[i], ctx);
  }
  out = {c[0], c[1], c[2], c[3]};
}

}  // namespace fl

#pragma once
// How each kind of field value is read from content, written out for debugging, and remapped
// when a hierarchy is copied. Add a specialisation next to a new value type; nothing else needs
// to know about it.
#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace fl {

class GameObject;
class Component;
GameObject* AsGameObject(Object* object);
Component* FindComponentOfType(GameObject& object, const TypeInfo& type);

template <class T, class = void>
struct FieldTraits;

namespace detail {
template <class T>
concept Reflected = requires {
  T::StaticType();
};

// Numbers must fit a float: a larger one would not be infinity but undefined behaviour.
inline float LoadNumber(const Json& v, LoadContext& ctx) {
  if (!v.is_number()) ctx.Fail("a number");
  const double d = v.get<double>();
  if (!(d >= -double(std::numeric_limits<float>::max()) &&
        d <= double(std::numeric_limits<float>::max())))
    ctx.Fail("a number from -3.4e38 to 3.4e38");
  return float(d);
}
// Integers are checked against the range of the type they are stored in before narrowing, so
// 4294967301 is an error for an int rather than 5.
template <class I>
concept ContentInteger =
    std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char> &&
    !std::is_same_v<I, wchar_t> && !std::is_same_v<I, char8_t> && !std::is_same_v<I, char16_t> &&
    !std::is_same_v<I, char32_t>;
template <ContentInteger I>
I LoadInteger(const Json& v, LoadContext& ctx) {
  const bool fits = v.is_number_unsigned()  ? std::in_range<I>(v.get<std::uint64_t>())
                    : v.is_number_integer() ? std::in_range<I>(v.get<std::int64_t>())
                                            : false;
  if (!fits)
    ctx.Fail("an integer from " + std::to_string(+std::numeric_limits<I>::min()) + " to " +
             std::to_string(+std::numeric_limits<I>::max()));
  return v.is_number_unsigned() ? I(v.get<std::uint64_t>()) : I(v.get<std::int64_t>());
}
template <size_t N>
std::array<float, N> LoadFloats(const Json& v, LoadContext& ctx, const char* expected) {
  if (!v.is_array() || v.size() != N) ctx.Fail(expected);
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) {
    LoadContext::Scope s(ctx, i);
    out[i] = LoadNumber(v[i], ctx);
  }
  return out;
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static void Load(bool& out, const Json& v, LoadContext& ctx) {
    if (!v.is_boolean()) ctx.Fail("true or false");
    out = v.get<bool>();
  }
  static Json Dump(const bool& v) { return v; }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<detail::ContentInteger<I>>> {
  static void Load(I& out, const Json& v, LoadContext& ctx) {
    out = detail::LoadInteger<I>(v, ctx);
  }
  static Json Dump(const I& v) { return v; }
};

template <>
struct FieldTraits<float> {
  static void Load(float& out, const Json& v, LoadContext& ctx) {
    out = detail::LoadNumber(v, ctx);
  }
  static Json Dump(const float& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static void Load(std::string& out, const Json& v, LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail("a string");
    out = v.get<std::string>();
  }
  static Json Dump(const std::string& v) { return v; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Load(E& out, const Json& v, LoadContext& ctx) {
    out = E(detail::LoadInteger<std::underlying_type_t<E>>(v, ctx));
  }
  static Json Dump(const E& v) { return int(v); }
};

template <>
struct FieldTraits<Vector2> {
  static void Load(Vector2& out, const Json& v, LoadContext& ctx) {
    auto a = detail::LoadFloats<2>(v, ctx, "an array of 2 numbers");
    out = {a[0], a[1]};
  }
  static Json Dump(const Vector2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vector3> {
  static void Load(Vector3& out, const Json& v, LoadContext& ctx) {
    auto a = detail::LoadFloats<3>(v, ctx, "an array of 3 numbers");
    out = {a[0], a[1], a[2]};
  }
  static Json Dump(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};

// Rotations are written as Euler angles in degrees (z, then x, then y).
template <>
struct FieldTraits<Quaternion> {
  static void Load(Quaternion& out, const Json& v, LoadContext& ctx) {
    auto a = detail::LoadFloats<3>(v, ctx, "an array of 3 angles in degrees");
    out = math::Euler(a[0], a[1], a[2]);
  }
  static Json Dump(const Quaternion& q) {
    Vector3 e = math::EulerAngles(q);
    return Json::array({e.x, e.y, e.z});
  }
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
  static void Load(Color& out, const Json& v, LoadContext& ctx);
  static Json Dump(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static void Load(std::vector<E>& out, const Json& v, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail("an array");
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      LoadContext::Scope s(ctx, i);
      FieldTraits<E>::Load(out[i], v[i], ctx);
    }
  }
  static Json Dump(const std::vector<E>& v) {
    Json out = Json::array();
    for (const E& e : v)
      out.push_back(FieldTraits<E>::Dump(e));
    return out;
  }
  static void Remap(std::vector<E>& v, const RemapTable& map) {
    if constexpr (requires(E & e) { FieldTraits<E>::Remap(e, map); })
      for (E& e : v)
        FieldTraits<E>::Remap(e, map);
  }
};

template <class E, size_t N>
struct FieldTraits<std::array<E, N>> {
  static void Load(std::array<E, N>& out, const Json& v, LoadContext& ctx) {
    if (!v.is_array() || v.size() != N) ctx.Fail("an array of " + std::to_string(N) + " values");
    for (size_t i = 0; i < N; ++i) {
      LoadContext::Scope s(ctx, i);
      FieldTraits<E>::Load(out[i], v[i], ctx);
    }
  }
  static Json Dump(const std::array<E, N>& v) {
    Json out = Json::array();
    for (const E& e : v)
      out.push_back(FieldTraits<E>::Dump(e));
    return out;
  }
  static void Remap(std::array<E, N>& v, const RemapTable& map) {
    if constexpr (requires(E & e) { FieldTraits<E>::Remap(e, map); })
      for (E& e : v)
        FieldTraits<E>::Remap(e, map);
  }
};

// References: {"ref": "Path/To/Object", "component": "Type"}, {"asset": "templates/x"},
// {"material": "Name"} or null.
template <class T>
struct FieldTraits<Ref<T>> {
  static void Load(Ref<T>& out, const Json& v, LoadContext& ctx) {
    out = nullptr;
    if (v.is_null()) return;
    // Resolve calls the assignment before it returns or never (LoadContext), so `out` is live.
    Ref<T>* target = &out;
    ctx.Resolve(
        v,
        [target](Object* o) {
          if (auto* t = dynamic_cast<T*>(o)) {
            *target = t;
            return true;
          }
          if constexpr (detail::Reflected<T> && std::is_base_of_v<Component, T>) {
            if (GameObject* go = AsGameObject(o)) {
              if (auto* c = FindComponentOfType(*go, T::StaticType())) {
                *target = static_cast<T*>(c);
                return true;
              }
            }
          }
          return false;
        },
        ExpectedName());
  }
  static Json Dump(const Ref<T>& r) {
    if (!r) return nullptr;
    return Json{{"id", r.id().index}};
  }
  static void Remap(Ref<T>& r, const RemapTable& map) {
    auto it = map.find(r.id());
    if (it != map.end()) r.Reset(it->second);
  }
  static std::string ExpectedName() {
    if constexpr (detail::Reflected<T>)
      return "a reference to a " + T::StaticType().name;
    else
      return "a reference";
  }
};

}  // namespace fl

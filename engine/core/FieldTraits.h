#pragma once
// How each kind of field value is read from content, written out for debugging, and remapped
// when a hierarchy is copied. Add a specialisation next to a new value type; nothing else needs
// to know about it.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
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

// Whether a value of type T may refer to objects, which a copy of a hierarchy points at the
// copies of those it copied.
template <class T>
concept Remappable = requires(T& value, const RemapTable& map) {
  FieldTraits<T>::Remap(value, map);
};

namespace detail {
template <class T>
concept Reflected = requires {
  T::StaticType();
};

// A resolved reference as the wanted type: the object itself, or for a component type the
// first such component of the game object named.
template <class T>
T* As(Object* o) {
  if (auto* t = dynamic_cast<T*>(o)) return t;
  if constexpr (Reflected<T> && std::is_base_of_v<Component, T>) {
    if (GameObject* go = AsGameObject(o))
      return static_cast<T*>(FindComponentOfType(*go, T::StaticType()));
  }
  return nullptr;
}

// The JSON library stays out of the headers that every component includes: field readers and
// writers reach values through these few functions (FieldTraits.cpp), so a value is read and
// written in one place and a translation unit that only declares fields never parses the JSON
// library.
bool IsNull(const Json& v);
// Fails with `expected` unless `v` is an array (of `size` elements, when given); its size.
size_t ArraySize(const Json& v, LoadContext& ctx, const std::string& expected,
                 size_t size = SIZE_MAX);
const Json& Element(const Json& v, size_t i);
void SetNull(Json& out);
void SetArray(Json& out);   // an empty array
Json& Append(Json& array);  // a new null element at the end
void SetFloats(Json& out, std::initializer_list<float> values);
void SetReference(Json& out, uint32_t index);
bool IsString(const Json& v);
// The text `v` holds, or "" when it is not a string.
std::string StringOf(const Json& v);
void SetString(Json& out, std::string_view text);

// Numbers must fit a float: a larger one would not be infinity but undefined behaviour.
float LoadNumber(const Json& v, LoadContext& ctx);

// Integers are checked against the range of the type they are stored in before narrowing, so
// 4294967301 is an error for an int rather than 5.
template <class I>
concept ContentInteger =
    std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char> &&
    !std::is_same_v<I, wchar_t> && !std::is_same_v<I, char8_t> && !std::is_same_v<I, char16_t> &&
    !std::is_same_v<I, char32_t>;
struct IntegerValue {
  bool isInteger = false;
  bool isUnsigned = false;  // beyond the signed 64-bit range
  std::int64_t signedValue = 0;
  std::uint64_t unsignedValue = 0;
};
IntegerValue ReadInteger(const Json& v);
void SetInteger(Json& out, std::int64_t value);
void SetUnsigned(Json& out, std::uint64_t value);
template <ContentInteger I>
I LoadInteger(const Json& v, LoadContext& ctx) {
  const IntegerValue n = ReadInteger(v);
  const bool fits = n.isInteger && (n.isUnsigned ? std::in_range<I>(n.unsignedValue)
                                                 : std::in_range<I>(n.signedValue));
  if (!fits)
    ctx.Fail("an integer from " + std::to_string(+std::numeric_limits<I>::min()) + " to " +
             std::to_string(+std::numeric_limits<I>::max()));
  return n.isUnsigned ? I(n.unsignedValue) : I(n.signedValue);
}
template <ContentInteger I>
void DumpInteger(const I& v, Json& out) {
  if constexpr (std::is_signed_v<I>)
    SetInteger(out, std::int64_t(v));
  else
    SetUnsigned(out, std::uint64_t(v));
}

template <size_t N>
std::array<float, N> LoadFloats(const Json& v, LoadContext& ctx, const char* expected) {
  ArraySize(v, ctx, expected, N);
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) {
    LoadContext::Scope s(ctx, i);
    out[i] = LoadNumber(Element(v, i), ctx);
  }
  return out;
}
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static void Load(bool& out, const Json& v, LoadContext& ctx);
  static void Dump(const bool& v, Json& out);
};

template <class I>
struct FieldTraits<I, std::enable_if_t<detail::ContentInteger<I>>> {
  static void Load(I& out, const Json& v, LoadContext& ctx) {
    out = detail::LoadInteger<I>(v, ctx);
  }
  static void Dump(const I& v, Json& out) { detail::DumpInteger(v, out); }
};

template <>
struct FieldTraits<float> {
  static void Load(float& out, const Json& v, LoadContext& ctx) {
    out = detail::LoadNumber(v, ctx);
  }
  static void Dump(const float& v, Json& out) { detail::SetFloats(out, {v}); }
};

template <>
struct FieldTraits<std::string> {
  static void Load(std::string& out, const Json& v, LoadContext& ctx);
  static void Dump(const std::string& v, Json& out);
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Load(E& out, const Json& v, LoadContext& ctx) {
    out = E(detail::LoadInteger<std::underlying_type_t<E>>(v, ctx));
  }
  static void Dump(const E& v, Json& out) {
    detail::DumpInteger(std::underlying_type_t<E>(v), out);
  }
};

template <>
struct FieldTraits<Vector2> {
  static void Load(Vector2& out, const Json& v, LoadContext& ctx) {
    auto a = detail::LoadFloats<2>(v, ctx, "an array of 2 numbers");
    out = {a[0], a[1]};
  }
  static void Dump(const Vector2& v, Json& out) { detail::SetFloats(out, {v.x, v.y}); }
};

template <>
struct FieldTraits<Vector3> {
  static void Load(Vector3& out, const Json& v, LoadContext& ctx) {
    auto a = detail::LoadFloats<3>(v, ctx, "an array of 3 numbers");
    out = {a[0], a[1], a[2]};
  }
  static void Dump(const Vector3& v, Json& out) { detail::SetFloats(out, {v.x, v.y, v.z}); }
};

// Rotations are written as Euler angles in degrees (z, then x, then y).
template <>
struct FieldTraits<Quaternion> {
  static void Load(Quaternion& out, const Json& v, LoadContext& ctx) {
    auto a = detail::LoadFloats<3>(v, ctx, "an array of 3 angles in degrees");
    out = math::Euler(a[0], a[1], a[2]);
  }
  static void Dump(const Quaternion& q, Json& out) {
    const Vector3 e = math::EulerAngles(q);
    detail::SetFloats(out, {e.x, e.y, e.z});
  }
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
  static void Load(Color& out, const Json& v, LoadContext& ctx);
  static void Dump(const Color& c, Json& out) { detail::SetFloats(out, {c.r, c.g, c.b, c.a}); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static void Load(std::vector<E>& out, const Json& v, LoadContext& ctx) {
    const size_t n = detail::ArraySize(v, ctx, "an array");
    out.clear();
    out.resize(n);
    for (size_t i = 0; i < n; ++i) {
      LoadContext::Scope s(ctx, i);
      FieldTraits<E>::Load(out[i], detail::Element(v, i), ctx);
    }
  }
  static void Dump(const std::vector<E>& v, Json& out) {
    detail::SetArray(out);
    for (const E& e : v)
      FieldTraits<E>::Dump(e, detail::Append(out));
  }
  static void Remap(std::vector<E>& v, const RemapTable& map) requires Remappable<E> {
    for (E& e : v)
      FieldTraits<E>::Remap(e, map);
  }
};

template <class E, size_t N>
struct FieldTraits<std::array<E, N>> {
  static void Load(std::array<E, N>& out, const Json& v, LoadContext& ctx) {
    detail::ArraySize(v, ctx, "an array of " + std::to_string(N) + " values", N);
    for (size_t i = 0; i < N; ++i) {
      LoadContext::Scope s(ctx, i);
      FieldTraits<E>::Load(out[i], detail::Element(v, i), ctx);
    }
  }
  static void Dump(const std::array<E, N>& v, Json& out) {
    detail::SetArray(out);
    for (const E& e : v)
      FieldTraits<E>::Dump(e, detail::Append(out));
  }
  static void Remap(std::array<E, N>& v, const RemapTable& map) requires Remappable<E> {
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
    if (detail::IsNull(v)) return;
    // Resolve calls the assignment before it returns or never (LoadContext), so `out` is live.
    Ref<T>* target = &out;
    ctx.Resolve(
        v,
        [target](Object* o) {
          T* t = detail::As<T>(o);
          if (t) *target = t;
          return t != nullptr;
        },
        ExpectedName());
  }
  static void Dump(const Ref<T>& r, Json& out) {
    if (r)
      detail::SetReference(out, r.id().index);
    else
      detail::SetNull(out);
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

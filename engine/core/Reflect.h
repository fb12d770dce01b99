#pragma once
// The one declaration of a type's fields and operations.
//
//   class Spinner : public fl::Behaviour {
//     FL_TYPE(Spinner, fl::Behaviour)
//    public:
//     float speed = 90;
//     void Reverse();
//     static void Reflect(fl::TypeBuilder<Spinner>& t) {
//       t.Field("speed", &Spinner::speed).Operation("Reverse", &Spinner::Reverse);
//     }
//   };
//   FL_DEFINE_TYPE(Spinner)   // in the .cpp
//
// Content then loads {"type": "Spinner", "speed": 45}, Instantiate copies `speed`, and a button
// may call "Reverse".
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/BoundOperation.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"

namespace fl {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(const char* name, M T::*member) {
    FieldInfo f;
    f.name = name;
    f.load = [member](Object& o, const Json& v, LoadContext& ctx) {
      FieldTraits<M>::Load(static_cast<T&>(o).*member, v, ctx);
    };
    f.copy = [member](const Object& from, Object& to) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
    };
    // A field that holds no references has none to remap: it gets no remap, so a copy skips it.
    if constexpr (Remappable<M>)
      f.remap = [member](Object& o, const RemapTable& map) {
        FieldTraits<M>::Remap(static_cast<T&>(o).*member, map);
      };
    f.dump = [member](const Object& o, Json& out) {
      FieldTraits<M>::Dump(static_cast<const T&>(o).*member, out);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // An operation content may call. Its last arguments may have defaults (given after `fn`): a
  // call that leaves them out passes those.
  template <class... Args, class... Defaults>
  TypeBuilder& Operation(const char* name, void (T::*fn)(Args...), Defaults... defaults) {
    static_assert(sizeof...(Defaults) <= sizeof...(Args), "more defaults than arguments");
    constexpr size_t most = sizeof...(Args), least = most - sizeof...(Defaults);
    OperationInfo op;
    op.name = name;
    op.bind = [fn, name, defaults...](const Json& args, LoadContext& ctx) -> BoundCall {
      auto bound = std::make_shared<BoundOperation<T, Args...>>(fn);
      const std::string expected = (least == most ? "" : std::to_string(least) + " to ") +
                                   std::to_string(most) + " argument(s) for " + name;
      const size_t given = detail::ArraySize(args, ctx, expected, least == most ? most : SIZE_MAX);
      if (given > most || most - given > sizeof...(Defaults)) ctx.Fail(expected);
      SetDefaults<least>(bound->arguments(), std::index_sequence_for<Defaults...>{}, defaults...);
      LoadArgs(bound->arguments(), args, given, ctx, std::index_sequence_for<Args...>{});
      return BoundCall(std::move(bound));
    };
    info_.operations.push_back(std::move(op));
    return *this;
  }

 private:
  // The first `given` arguments, from content.
  template <class Tuple, size_t... I>
  static void LoadArgs(Tuple& t, const Json& args, size_t given, LoadContext& ctx,
                       std::index_sequence<I...>) {
    ((I < given ? LoadArg<I>(std::get<I>(t), args, ctx) : void()), ...);
  }
  // The arguments from `First` on, from the defaults.
  template <size_t First, class Tuple, size_t... J, class... D>
  static void SetDefaults(Tuple& t, std::index_sequence<J...>, const D&... defaults) {
    ((std::get<First + J>(t) = defaults), ...);
  }
  template <size_t I, class A>
  static void LoadArg(A& a, const Json& args, LoadContext& ctx) {
    LoadContext::Scope s(ctx, I);
    FieldTraits<A>::Load(a, detail::Element(args, I), ctx);
  }

  TypeInfo& info_;
};

template <class T>
const TypeInfo* BaseTypeOf() {
  return &T::BaseType::StaticType();
}

template <class T>
TypeInfo BuildType(const char* name, const TypeInfo* base) {
  TypeInfo info;
  info.name = name;
  info.base = base;
  TypeBuilder<T> builder(info);
  if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T> &&
                std::is_base_of_v<Component, T>)
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  if constexpr (requires { T::template FrameHandlersOf<T>(); })
    info.frameHandlers = T::template FrameHandlersOf<T>();
  return info;
}

}  // namespace fl

// In the class body. Base is the reflected base class (fl::Object for a root type).
#define FL_TYPE(T, Base)                        \
 public:                                        \
  using BaseType = Base;                        \
  static const ::fl::TypeInfo& StaticType();    \
  const ::fl::TypeInfo& Type() const override { \
    return T::StaticType();                     \
  }                                             \
                                                \
 private:

#define FL_CONCAT_INNER(a, b) a##b
#define FL_CONCAT(a, b) FL_CONCAT_INNER(a, b)

// In exactly one .cpp file. This alone makes the type known to content by its class name: the
// registrar runs while the program starts. (Every library of reflected types is linked whole, so
// a type no code names still makes it into the program; see cmake/WholeArchive.cmake.)
#define FL_DEFINE_TYPE(T)                                                             \
  static_assert(std::is_base_of_v<T::BaseType, T>, #T ": FL_TYPE base");              \
  const ::fl::TypeInfo& T::StaticType() {                                             \
    static const ::fl::TypeInfo info = ::fl::BuildType<T>(#T, ::fl::BaseTypeOf<T>()); \
    return info;                                                                      \
  }                                                                                   \
  namespace {                                                                         \
  const ::fl::TypeRegistrar FL_CONCAT(flTypeRegistrar, __LINE__){#T, &T::StaticType}; \
  }

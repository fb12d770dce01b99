#pragma once
// The body of a call that content bound to an operation of T: the member function and the
// arguments loaded for it.
#include <memory>
#include <tuple>
#include <type_traits>

#include "engine/core/BoundCall.h"
#include "engine/core/FieldTraits.h"

namespace fl {

template <class T, class... Args>
class BoundOperation final : public BoundCall::Body {
 public:
  using Method = void (T::*)(Args...);
  using Arguments = std::tuple<std::decay_t<Args>...>;

  explicit BoundOperation(Method method) : method_(method) {}

  // Filled while the call is bound, before anyone shares the body.
  Arguments& arguments() { return arguments_; }

  void Invoke(Object& target) const override {
    std::apply([&](const auto&... a) { (static_cast<T&>(target).*method_)(a...); }, arguments_);
  }

  std::shared_ptr<const BoundCall::Body> Remapped(const RemapTable& map) const override {
    if constexpr (!(Remappable<std::decay_t<Args>> || ...)) {
      (void)map;
      return nullptr;
    } else {
      // The original keeps its body: it is shared by every call copied from it.
      auto copy = std::make_shared<BoundOperation>(*this);
      std::apply([&](auto&... a) { (RemapArgument(a, map), ...); }, copy->arguments_);
      return copy;
    }
  }

 private:
  template <class A>
  static void RemapArgument(A& argument, const RemapTable& map) {
    if constexpr (Remappable<A>)
      FieldTraits<A>::Remap(argument, map);
    else
      (void)argument, (void)map;
  }

  Method method_;
  Arguments arguments_;
};

}  // namespace fl

#pragma once
// A content-bound call: an operation with its arguments already loaded, called on a target.
// Copies share what they call, which never changes once bound, so copying a button copies a
// pointer. A copy of a hierarchy gives a call a body of its own only where an argument may refer
// to an object that was copied with it (Remap).
#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/RemapTable.h"

namespace fl {

class BoundCall {
 public:
  // The operation and its arguments.
  class Body {
   public:
    virtual ~Body() = default;
    virtual void Invoke(Object& target) const = 0;
    // This body with every argument that refers to an original in `map` referring to its copy
    // instead; null when no argument can hold a reference, so the call keeps sharing this one.
    virtual std::shared_ptr<const Body> Remapped(const RemapTable& map) const = 0;
  };

  BoundCall() = default;
  explicit BoundCall(std::shared_ptr<const Body> body) : body_(std::move(body)) {}
  // A call made in code: it has no loaded arguments, so nothing to remap.
  template <class F>
  requires(!std::same_as<std::decay_t<F>, BoundCall> && std::invocable<const F&, Object&>)
      BoundCall(F fn)
      : body_(std::make_shared<const Function<std::decay_t<F>>>(std::move(fn))) {}

  void operator()(Object& target) const { body_->Invoke(target); }
  explicit operator bool() const { return body_ != nullptr; }
  // Points the arguments that refer to an original in `map` at its copy.
  void Remap(const RemapTable& map);

 private:
  template <class F>
  class Function final : public Body {
   public:
    explicit Function(F fn) : fn_(std::move(fn)) {}
    void Invoke(Object& target) const override { fn_(target); }
    std::shared_ptr<const Body> Remapped(const RemapTable&) const override { return nullptr; }

   private:
    F fn_;
  };

  std::shared_ptr<const Body> body_;
};

}  // namespace fl

#pragma once
// LazyRef<T>: a reference to a template asset that is built the first time it is read, not when
// the content naming it loads. A scene can name a dozen large templates (the levels) and play
// one of them; the others cost nothing until they are wanted.
//
// Content writes it like any template reference: {"asset": "levels/level01"}. The loader checks
// at once that the file is there; building it (and finding any error inside it) waits for the
// first get(). Every read asks whoever builds it, who keeps the build while it is wanted and may
// let it go once it is not (the loader keeps a level only while it is played): a read after
// that builds it again. Copies share what the builder keeps. A plain pointer makes one that is
// built already.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/Ref.h"

namespace fl {

template <class T>
class LazyRef {
 public:
  LazyRef() = default;
  LazyRef(T* built) : state_(std::make_shared<State>()) { state_->target = built; }
  explicit LazyRef(std::function<T*()> build) : state_(std::make_shared<State>()) {
    state_->build = std::move(build);
  }

  // Asks the builder on every call (it answers from what it keeps); null for an empty reference
  // or one that could not be built, which is not asked again. Once the builder is gone the last
  // build answers, as long as it stands.
  T* get() const {
    if (!state_) return nullptr;
    if (state_->build && !state_->failed) {
      if (T* built = state_->build())
        state_->target = built;
      else
        state_->failed = !state_->target;
    }
    return state_->target.get();
  }
  T* operator->() const { return get(); }
  // Whether it stands built now, without building it.
  bool built() const { return state_ && state_->target; }

 private:
  struct State {
    std::function<T*()> build;
    Ref<T> target;
    bool failed = false;
  };
  std::shared_ptr<State> state_;
};

template <class T>
struct FieldTraits<LazyRef<T>> {
  static void Load(LazyRef<T>& out, const Json& v, LoadContext& ctx) {
    out = {};
    if (detail::IsNull(v)) return;
    std::function<Object*()> build = ctx.ResolveLater(v, FieldTraits<Ref<T>>::ExpectedName());
    out = LazyRef<T>([build = std::move(build)] { return detail::As<T>(build()); });
  }
  static void Dump(const LazyRef<T>& r, Json& out) {
    if (r.built())
      FieldTraits<Ref<T>>::Dump(r.get(), out);
    else
      detail::SetString(out, "not built yet");
  }
};

}  // namespace fl

#pragma once
// Ref<T>: a weak handle to an object or component. It compares equal to nullptr once its target
// has been removed (at the end of the frame in which it was destroyed), and never dangles.
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace fl {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return get() == other.get();
  }
  bool operator==(const T* other) const { return get() == other; }

  ObjectId id() const { return id_; }
  void Reset(ObjectId id) { id_ = id; }

 private:
  ObjectId id_;
};

}  // namespace fl

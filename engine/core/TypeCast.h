#pragma once
// dynamic_cast by the engine's own type records, for the per-frame component look-ups: for a
// type that declares FL_TYPE it walks the short chain of TypeInfo bases, where the C++ runtime
// would compare type names with strcmp at every step that misses. Types without a record of
// their own (interfaces such as an analytics adapter) still go through dynamic_cast.
//
// It relies on what FL_DEFINE_TYPE checks: a type's declared base is one of its C++ bases, so
// "IsA in the records" and "derives from in C++" agree.
#include <type_traits>

#include "engine/core/TypeInfo.h"

namespace fl {

// T declares FL_TYPE itself (its Type() is its own, not one inherited from a base).
template <class T>
concept HasOwnTypeRecord = requires {
  &T::Type;
}
&&std::is_same_v<decltype(&T::Type), const TypeInfo& (T::*)() const>;

template <class T, class From>
T* TypeCast(From* object) {
  if constexpr (HasOwnTypeRecord<T> && std::is_base_of_v<From, T>) {
    return object && object->Type().IsA(T::StaticType()) ? static_cast<T*>(object) : nullptr;
  } else {
    return dynamic_cast<T*>(object);
  }
}

}  // namespace fl

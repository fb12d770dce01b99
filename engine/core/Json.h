#pragma once
// The whole JSON library, for the translation units that read or write JSON values themselves.
// Headers declare with the forward declarations of LoadContext.h only.
#include <nlohmann/json.hpp>

#include "engine/core/LoadContext.h"

namespace fl {

// A field value as JSON, for writers that nest values inside their own.
template <class T>
Json Dumped(const T& value);

}  // namespace fl

#include "engine/core/FieldTraits.h"

template <class T>
fl::Json fl::Dumped(const T& value) {
  Json out;
  FieldTraits<T>::Dump(value, out);
  return out;
}

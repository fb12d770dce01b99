#pragma once
// A call bound in content: a target (component or game object), an operation of its type and
// the arguments, e.g. {"target": {"ref": "/SceneController", "component": "SceneController"},
// "call": "RestartScene", "args": [true]}. Buttons, toggles and animation events hold these.
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"

namespace fl {

struct PersistentCall {
  Ref<Object> target;
  std::string method;
  BoundCall call;

  void Invoke() const {
    if (Object* t = target.get(); t && call) call(*t);
  }
};

inline void InvokeAll(const std::vector<PersistentCall>& calls) {
  // A call may destroy the list's owner; copy the (small) list first.
  const std::vector<PersistentCall> snapshot = calls;
  for (const PersistentCall& c : snapshot)
    c.Invoke();
}

template <>
struct FieldTraits<PersistentCall> {
  static void Load(PersistentCall& out, const Json& v, LoadContext& ctx);
  static void Dump(const PersistentCall& c, Json& out);
  static void Remap(PersistentCall& c, const RemapTable& map) {
    auto it = map.find(c.target.id());
    if (it != map.end()) c.target.Reset(it->second);
    c.call.Remap(map);
  }
};

}  // namespace fl

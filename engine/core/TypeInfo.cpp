#include "engine/core/TypeInfo.h"

namespace fl {

const TypeInfo& Object::StaticType() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = "Object";
    return t;
  }();
  return info;
}

const TypeInfo& Object::Type() const {
  return StaticType();
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OperationInfo& op : t->operations)
      if (op.name == operation) return &op;
  return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& fn) const {
  if (base) base->ForEachField(fn);
  for (const FieldInfo& f : fields)
    fn(f);
}

Json TypeInfo::Dump(const Object& object) const {
  Json out = Json::object();
  out["type"] = name;
  ForEachField([&](const FieldInfo& f) { out[f.name] = f.dump(object); });
  return out;
}

std::unordered_map<std::string, const TypeInfo*>& TypeInfo::Registry() {
  static std::unordered_map<std::string, const TypeInfo*> registry;
  return registry;
}

void TypeInfo::Register(const TypeInfo& type) {
  Registry()[type.name] = &type;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(std::string(name));
  return it == r.end() ? nullptr : it->second;
}

}  // namespace fl

#include "engine/core/TypeInfo.h"

#include <map>

#include "engine/core/Json.h"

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
  ForEachField([&](const FieldInfo& f) { f.dump(object, out[f.name]); });
  return out;
}

namespace {
struct Registry {
  std::map<std::string, TypeInfo::Getter, std::less<>> getters;
  std::vector<std::string> clashes;
};
// Made on first use, so registrars in any translation unit may run before or after this one's.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

void TypeInfo::Register(std::string_view name, Getter get) {
  auto& r = TheRegistry();
  auto [it, added] = r.getters.emplace(std::string(name), get);
  if (!added && it->second != get) r.clashes.emplace_back(name);
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
  auto& r = TheRegistry();
  auto it = r.getters.find(name);
  return it == r.getters.end() ? nullptr : &it->second();
}

std::vector<std::string> TypeInfo::RegisteredNames() {
  std::vector<std::string> names;
  for (const auto& [name, get] : TheRegistry().getters)
    names.push_back(name);
  return names;
}

std::vector<std::string> TypeInfo::ClashingNames() {
  return TheRegistry().clashes;
}

TypeRegistrar::TypeRegistrar(std::string_view qualifiedName, TypeInfo::Getter get) {
  const size_t colons = qualifiedName.rfind("::");
  TypeInfo::Register(
      colons == std::string_view::npos ? qualifiedName : qualifiedName.substr(colons + 2), get);
}

}  // namespace fl

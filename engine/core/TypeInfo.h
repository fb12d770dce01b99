#pragma once
// Runtime description of a reflected type: its fields and its content-callable operations.
// Built once per type from the type's own Reflect() declaration (see Reflect.h); loading, copying
// on Instantiate, reference remapping, button/animation bindings and state dumps all read it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BoundCall.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/core/RemapTable.h"

namespace fl {

class Component;

struct FieldInfo {
  std::string name;
  std::function<void(Object&, const Json&, LoadContext&)> load;
  std::function<void(const Object& from, Object& to)> copy;
  std::function<void(Object&, const RemapTable&)> remap;  // empty when it holds no references
  std::function<void(const Object&, Json& out)> dump;
};

struct OperationInfo {
  std::string name;
  std::function<BoundCall(const Json& args, LoadContext&)> bind;
};

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;  // this type's own, without the base's
  std::vector<OperationInfo> operations;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  uint8_t frameHandlers = 0;  // a behaviour type's Behaviour::FrameHandler bits

  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
  // Base fields first, so a dump reads from general to specific.
  void ForEachField(const std::function<void(const FieldInfo&)>& fn) const;
  Json Dump(const Object& object) const;

  // Types that content may name. FL_DEFINE_TYPE registers every type under its class name (without
  // namespaces) while the program starts; the type itself is built on first use.
  using Getter = const TypeInfo& (*)();
  static void Register(std::string_view name, Getter get);
  static const TypeInfo* Find(std::string_view name);
  // Every registered name, sorted; and names two different types were registered under (the
  // first one keeps the name), which should never happen.
  static std::vector<std::string> RegisteredNames();
  static std::vector<std::string> ClashingNames();
};

// Registers a type while the program starts (see FL_DEFINE_TYPE).
struct TypeRegistrar {
  TypeRegistrar(std::string_view qualifiedName, TypeInfo::Getter get);
};

}  // namespace fl

#include "engine/core/PersistentCall.h"

#include "engine/core/Json.h"

#include "engine/core/GameObject.h"

namespace fl {

void FieldTraits<PersistentCall>::Dump(const PersistentCall& c, Json& out) {
  out = Json{{"call", c.method}};
}

void FieldTraits<PersistentCall>::Load(PersistentCall& out, const Json& v, LoadContext& ctx) {
  if (!v.is_object() || !v.contains("target") || !v.contains("call"))
    ctx.Fail("a call: {\"target\": reference, \"call\": operation, \"args\": [...]}");
  const Json& target = v["target"];
  const TypeInfo* type = &GameObject::StaticType();
  if (target.is_object() && target.contains("component")) {
    LoadContext::Scope s(ctx, "target");
    LoadContext::Scope c(ctx, "component");
    if (!target["component"].is_string()) ctx.Fail("a component type name");
    type = TypeInfo::Find(target["component"].get<std::string>());
    if (!type) ctx.Fail("a known component type");
  }
  {
    LoadContext::Scope s(ctx, "call");
    if (!v["call"].is_string()) ctx.Fail("an operation name");
    out.method = v["call"].get<std::string>();
    if (!type->FindOperation(out.method)) ctx.Fail("an operation of " + type->name);
  }
  const OperationInfo* op = type->FindOperation(out.method);
  {
    LoadContext::Scope s(ctx, "args");
    out.call = op->bind(v.contains("args") ? v["args"] : Json::array(), ctx);
  }
  LoadContext::Scope s(ctx, "target");
  PersistentCall* self = &out;
  ctx.Resolve(
      target,
      [self, type](Object* o) {
        if (!o || !o->Type().IsA(*type)) return false;
        self->target = o;
        return true;
      },
      "a reference to a " + type->name);
}

}  // namespace fl

/*
 * Converts a burst between JSON and the struct. Reading fills a local that starts from the
 * struct's defaults, runs the same range checks whichever form was given, and assigns the result
 * last. Writing uses the object form.
 */
#include "engine/fx/ParticleBurst.h"

#include "engine/core/Json.h"

namespace fl {

void FieldTraits<ParticleBurst>::Load(ParticleBurst& out, const Json& v, LoadContext& ctx) {
  ParticleBurst b;
  if (v.is_array()) {
    if (v.size() != 2) ctx.Fail("a burst [time, count]");
    {
      // The inner block closes the scope of element 0 before the one for element 1 opens, so the
      // two don't nest.
      LoadContext::Scope s(ctx, size_t{0});
      FieldTraits<float>::Load(b.time, v[0], ctx);
    }
    LoadContext::Scope s(ctx, size_t{1});
    // cycles and interval keep their defaults in this form: [0.5, 20] is a single burst of 20 at
    // half a second.
    FieldTraits<int>::Load(b.count, v[1], ctx);
  } else if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      LoadContext::Scope field(ctx, it.key());
      if (it.key() == "time")
        FieldTraits<float>::Load(b.time, it.value(), ctx);
      else if (it.key() == "count")
        FieldTraits<int>::Load(b.count, it.value(), ctx);
      else if (it.key() == "cycles")
        FieldTraits<int>::Load(b.cycles, it.value(), ctx);
      else if (it.key() == "interval")
        FieldTraits<float>::Load(b.interval, it.value(), ctx);
      else
        ctx.Fail("time, count, cycles or interval");
    }
  } else {
    ctx.Fail("a burst {\"time\", \"count\", \"cycles\", \"interval\"} or [time, count]");
  }
  if (b.count < 0) ctx.Fail("a burst of 0 or more particles");
  if (b.time < 0) ctx.Fail("a burst time of 0 or more");
  if (b.cycles < 0) ctx.Fail("a burst with 0 (repeat all cycle) or more cycles");
  out = b;
}

void FieldTraits<ParticleBurst>::Dump(const ParticleBurst& b, Json& out) {
  out = Json{{"time", b.time}, {"count", b.count}, {"cycles", b.cycles}, {"interval", b.interval}};
}

}  // namespace fl

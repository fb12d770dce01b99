/*
 * Reads and writes the collision settings of a particle system. Load starts from the defaults,
 * hands each key to the reader that knows its range, and assigns the finished struct at the end;
 * the two helpers hold the rules for masks and for fractions. A mask has several spellings on the
 * way in but one on the way out.
 */
#include "engine/fx/ParticleCollision.h"

#include "engine/core/Json.h"

#include <cstdint>
#include <utility>

namespace fl {

namespace {

constexpr int kLayerCount = 32;

int LoadMask(const Json& v, LoadContext& ctx) {
  // A mask is 32 bits, written signed (-1: every layer) or not (4294967295): anything wider
  // would lose its high bits.
  if (v.is_number_integer()) {
    // The two branches read different 64-bit types because a large unsigned value would turn
    // negative if read as int64_t. 4294967295 fits here, 4294967296 does not.
    const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= UINT32_MAX
                                             : std::in_range<int32_t>(v.get<int64_t>());
    if (!fits)
      ctx.Fail(
          "a layer mask from -2147483648 to 4294967295, or a list of layer numbers from 0 to 31");
    // Going through uint32_t keeps the bit pattern: 4294967295 becomes -1, the same mask as a
    // written -1.
    return v.is_number_unsigned() ? int(uint32_t(v.get<uint64_t>())) : int(v.get<int64_t>());
  }
  if (!v.is_array()) ctx.Fail("a layer mask, or a list of layer numbers from 0 to 31");
  uint32_t mask = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    LoadContext::Scope s(ctx, i);
    int layer = 0;
    FieldTraits<int>::Load(layer, v[i], ctx);
    if (layer < 0 || layer >= kLayerCount) ctx.Fail("a layer from 0 to 31");
    // [9, 10] gives 512 | 1024 = 1536. A layer listed twice sets the same bit again, and an empty
    // list leaves 0, which selects no layer. The shifted 1 is unsigned so that layer 31 can reach
    // the top bit.
    mask |= 1u << layer;
  }
  return int(mask);
}

float LoadFraction(const Json& v, LoadContext& ctx) {
  float f = 0;
  FieldTraits<float>::Load(f, v, ctx);
  if (f < 0 || f > 1) ctx.Fail("a fraction from 0 to 1");
  return f;
}

}  // namespace

void FieldTraits<ParticleCollision>::Load(ParticleCollision& out, const Json& v, LoadContext& ctx) {
  if (!v.is_object()) ctx.Fail("a collision section {\"enabled\", \"collidesWith\", ...}");
  // A key left out keeps its default, so a section that gives only "bounce" stays disabled.
  ParticleCollision c;
  for (auto it = v.begin(); it != v.end(); ++it) {
    LoadContext::Scope field(ctx, it.key());
    const std::string& key = it.key();
    const Json& value = it.value();
    if (key == "enabled") {
      FieldTraits<bool>::Load(c.enabled, value, ctx);
    } else if (key == "collidesWith") {
      c.collidesWith = LoadMask(value, ctx);
    } else if (key == "collidesWithTriggers") {
      FieldTraits<bool>::Load(c.collidesWithTriggers, value, ctx);
    } else if (key == "bounce") {
      FieldTraits<float>::Load(c.bounce, value, ctx);
      if (c.bounce < 0) ctx.Fail("a bounce of 0 or more");
    } else if (key == "dampen") {
      c.dampen = LoadFraction(value, ctx);
    } else if (key == "lifetimeLoss") {
      c.lifetimeLoss = LoadFraction(value, ctx);
    } else if (key == "sendCollisionMessages") {
      FieldTraits<bool>::Load(c.sendCollisionMessages, value, ctx);
    } else {
      ctx.Fail(
          "enabled, collidesWith, collidesWithTriggers, bounce, dampen, lifetimeLoss or "
          "sendCollisionMessages");
    }
  }
  out = c;
}

// The mask goes out as a signed number however it was written: [9, 10] comes back as 1536, and a
// full mask as -1.
void FieldTraits<ParticleCollision>::Dump(const ParticleCollision& c, Json& out) {
  out = Json{{"enabled", c.enabled},
             {"collidesWith", c.collidesWith},
             {"collidesWithTriggers", c.collidesWithTriggers},
             {"bounce", c.bounce},
             {"dampen", c.dampen},
             {"lifetimeLoss", c.lifetimeLoss},
             {"sendCollisionMessages", c.sendCollisionMessages}};
}

}  // namespace fl

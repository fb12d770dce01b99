#include "engine/spline/SplineSpace.h"

#include "engine/core/Json.h"

namespace fl {

void FieldTraits<SplineSpace>::Load(SplineSpace& out, const Json& v, LoadContext& ctx) {
  if (v == "world") {
    out = SplineSpace::World;
  } else if (v == "local") {
    out = SplineSpace::Local;
  } else {
    ctx.Fail("a space: \"world\" or \"local\"");
  }
}

}  // namespace fl

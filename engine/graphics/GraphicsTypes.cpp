#include "engine/graphics/DirectionalLight.h"
#include "engine/graphics/DrawnScale.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SeeThrough.h"
#include "engine/graphics/SkyGradient.h"

namespace fl {

FL_DEFINE_TYPE(MeshRenderer)
FL_DEFINE_TYPE(DirectionalLight)
FL_DEFINE_TYPE(SkyGradient)
FL_DEFINE_TYPE(SeeThrough)
FL_DEFINE_TYPE(SeeThroughFocus)
FL_DEFINE_TYPE(DrawnScale)

}  // namespace fl

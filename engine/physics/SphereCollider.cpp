#include "engine/physics/SphereCollider.h"

namespace fl {

FL_DEFINE_TYPE(SphereCollider)

}  // namespace fl

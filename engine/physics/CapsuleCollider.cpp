#include "engine/physics/CapsuleCollider.h"

namespace fl {

FL_DEFINE_TYPE(CapsuleCollider)

}  // namespace fl

/*
 * Supplies the definition that belongs to FL_TYPE in ContactLog.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace fltest {
FL_DEFINE_TYPE(ContactLog)
}

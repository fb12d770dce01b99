#pragma once
// Makes the physics component types known to content by name.
namespace fl {
void RegisterPhysicsTypes();
}

#pragma once
// Makes the engine core's component types known to content by name.
namespace fl {
void RegisterCoreTypes();
}

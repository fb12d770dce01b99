#pragma once
// Makes the graphics component types known to content by name.
namespace fl {
void RegisterGraphicsTypes();
}

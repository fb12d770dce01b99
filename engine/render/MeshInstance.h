#pragma once
// What the lit shader takes per instance of a mesh (Shaders.cpp, locations 3 to 11): one mesh
// renderer's matrices, colour and texture placement.
#include <glm/glm.hpp>

#include "engine/render/GlState.h"

namespace fl {

struct MeshInstance {
  glm::mat4 model;
  glm::vec3 normalColumns[3];  // inverse transpose of the model's linear part
  glm::vec4 color;
  glm::vec4 uvTransform;  // scale in xy, offset in zw

  // Points the bound vertex array's instance inputs at the bound array buffer, its instances
  // starting at instance `first`.
  static void PointInputs(GlState& gl, size_t first);
};

}  // namespace fl

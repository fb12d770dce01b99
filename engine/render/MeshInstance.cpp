#include "engine/render/MeshInstance.h"

#include <cstddef>

namespace fl {

namespace {
// Attribute locations of the lit vertex shader's per-instance inputs (Shaders.cpp).
constexpr GLuint kModel = 3, kNormal = 7, kColor = 10, kUv = 11;
}  // namespace

void MeshInstance::PointInputs(GlState& gl, size_t first) {
  const GLsizei stride = sizeof(MeshInstance);
  const size_t base = first * sizeof(MeshInstance);
  const auto input = [&](GLuint location, GLint floats, size_t offset) {
    gl.VertexAttribute(location, floats, stride, base + offset, true);
  };
  for (GLuint c = 0; c < 4; ++c)
    input(kModel + c, 4, offsetof(MeshInstance, model) + c * sizeof(glm::vec4));
  for (GLuint c = 0; c < 3; ++c)
    input(kNormal + c, 3, offsetof(MeshInstance, normalColumns) + c * sizeof(glm::vec3));
  input(kColor, 4, offsetof(MeshInstance, color));
  input(kUv, 4, offsetof(MeshInstance, uvTransform));
}

}  // namespace fl
